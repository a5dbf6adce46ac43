// Data/Keyboard: the on-screen keyboard. The game never switches it on; it is here so that content
// authors have a working example and the front end's name entry can offer it.
#include "Demo.h"

#include "content/KeyboardFolder.h"

void writeKeyboard(Demo& demo) {
    demo.check(qfcontent::writeKeyboardFolder(demo.data("Keyboard"), demo.text, qfcontent::defaultKeyboardCharacters()));
}
