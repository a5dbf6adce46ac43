# The front end's own parser of outside data: the credits block of the language file. Built from its
# one source, so the target does not pull in the whole game.
qf_add_fuzzer(frontend_credits SOURCES ${CMAKE_CURRENT_LIST_DIR}/frontend_credits.cpp
  ${PROJECT_SOURCE_DIR}/app/CreditLines.cpp LIBS qf_text)
