// The Debian package as cpack builds it from the build tree, and the desktop's validators on the
// installed desktop entry and software-centre record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "DemoFiles.h"
#include "InstallTree.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using qfinstall::runCommand;

// Only trailing whitespace is removed, such as the newline that ends a command's output.
std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Package names of a Depends field: alternatives and versions dropped.
std::vector<std::string> dependencyNames(const std::string& field) {
    std::vector<std::string> names;
    std::string part;
    std::istringstream parts(field);
    // For example, "libc6 (>= 2.34), a | b" gives libc6, a and b. Each alternative keeps its first
    // word, so a version in parentheses after a space is dropped.
    while (std::getline(parts, part, ',')) {
        std::istringstream alternatives(part);
        std::string alternative;
        while (std::getline(alternatives, alternative, '|')) {
            std::istringstream words(alternative);
            std::string name;
            if (words >> name) names.push_back(name);
        }
    }
    return names;
}

TEST(Package, TheDebianPackageHoldsTheInstalledGameAndDependsOnRunTimeLibrariesOnly) {
    qftest::TempDir dir;
    // cpack writes the .deb into the temporary folder. The longer 240 s timeout leaves room for
    // building the package.
    qftest::ChildResult built = runCommand({qfinstall::envValue("QF_CPACK"), "-G", "DEB", "--config",
                                            qfinstall::binaryDir() + "/CPackConfig.cmake", "-B", dir.str()},
                                           {}, {}, 240000);
    ASSERT_TRUE(built.exited && built.status == 0) << built.output;
    std::string arch = trimmed(runCommand({"dpkg", "--print-architecture"}).output);
    // The file name is package_version_architecture.deb, built from QF_VERSION and dpkg's
    // architecture for this machine.
    const fs::path deb = dir.path() / ("quenfold_" + qfinstall::envValue("QF_VERSION") + "_" + arch + ".deb");
    ASSERT_TRUE(fs::exists(deb)) << built.output;

    // `dpkg-deb -f` prints the value of one control field.
    auto field = [&deb](const std::string& name) { return trimmed(runCommand({"dpkg-deb", "-f", deb.string(), name}).output); };
    EXPECT_EQ(field("Package"), "quenfold");
    EXPECT_EQ(field("Section"), "games");
    std::vector<std::string> depends = dependencyNames(field("Depends"));
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libopenal1", "libvorbisfile3"})
        EXPECT_NE(std::find(depends.begin(), depends.end(), library), depends.end()) << field("Depends");
    // Any name ending in "-dev" counts as a development package.
    for (const std::string& name : depends)
        EXPECT_FALSE(name.size() > 4 && name.compare(name.size() - 4, 4, "-dev") == 0)
            << "depends on the development package " << name;

    const fs::path unpacked = dir.path() / "unpacked";
    qftest::ChildResult extracted = runCommand({"dpkg-deb", "-x", deb.string(), unpacked.string()});
    ASSERT_TRUE(extracted.exited && extracted.status == 0) << extracted.output;
    std::vector<std::string> programs = {"quenfold", "quenfold-demo"};
    // The checker program is expected in the package only when QF_PACKAGED_CHECKER is "1".
    if (qfinstall::envValue("QF_PACKAGED_CHECKER") == "1") programs.push_back("quenfold-check");
    for (const std::string& program : programs) {
        fs::perms perms = fs::status(unpacked / "usr/games" / program).permissions();
        // The others_exec bit lets any user run the installed programs.
        EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << "usr/games/" << program;
        EXPECT_TRUE(fs::exists(unpacked / "usr/share/man/man6" / (program + ".6.gz"))) << program;
    }
    // The demo's data as the builder writes it, every file.
    const fs::path data = unpacked / "usr/share/games/quenfold/demo/Data";
    // The packaged data must hold exactly the files the build tree's demo data holds, no more and
    // no fewer.
    EXPECT_EQ(qfe2e::listFiles(data), qfe2e::listFiles(qfinstall::binaryDir() + "/packaging/demo/Data"));
    EXPECT_TRUE(fs::exists(data / "lang.txt"));
    for (int size : {48, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        auto pictureSize = qfe2e::pngSize(qfe2e::readBytes(unpacked / "usr/share/icons/hicolor" / name / "apps/quenfold.png"));
        // Each icon must decode as a square PNG of the size its folder names.
        EXPECT_EQ(pictureSize, std::make_optional(std::make_pair(size, size))) << name;
    }
    std::string entry = qfe2e::readBytes(unpacked / "usr/share/applications/org.quenfold.Quenfold.desktop");
    // The newlines on both sides make the match a whole line, so a longer Exec value would not
    // pass.
    EXPECT_NE(entry.find("\nExec=/usr/games/quenfold-demo\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=quenfold\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::exists(unpacked / "usr/share/metainfo/org.quenfold.Quenfold.metainfo.xml"));
    qftest::ChildResult manual = runCommand({"gzip", "-dc", (unpacked / "usr/share/man/man6/quenfold.6.gz").string()});
    // `rfind(..., 0) == 0` checks that the unpacked manual page begins with its .TH header.
    EXPECT_EQ(manual.output.rfind(".TH QUENFOLD 6", 0), 0u) << manual.output;
}

TEST(InstalledFiles, TheDesktopEntryAndTheSoftwareCentreRecordPassTheirValidators) {
    qftest::TempDir dir;
    ASSERT_EQ(qfinstall::installInto(dir.path()), "");
    const fs::path share = dir.path() / "usr/share";
    const std::vector<std::vector<std::string>> validators = {
        {"desktop-file-validate", (share / "applications/org.quenfold.Quenfold.desktop").string()},
        {"appstreamcli", "validate", "--no-net", (share / "metainfo/org.quenfold.Quenfold.metainfo.xml").string()},
    };
    for (const auto& command : validators) {
        qftest::ChildResult result = runCommand(command);
        // Each validator must exit with status 0, and its output is shown when it does not.
        EXPECT_TRUE(result.exited && result.status == 0) << command[0] << ":\n" << result.output;
    }
}

} // namespace
