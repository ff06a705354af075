/*
 * Runs two text helpers over small tables of inputs and exact outputs: the title taken from a
 * program's path and the sentence shown in an error box. A failing row prints its input.
 */
#include <gtest/gtest.h>

#include "app_title.h"

namespace {

TEST(ApplicationTitle, FileNameCutAtFirstPointRestLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/VIEWER.EXE", "Viewer"}, {"/opt/spherebox/bin/spherebox", "spherebox"},
        {"SphereBox", "Spherebox"},        {"/tmp/x.tar.gz", "x"},
        {"/home/u/.hidden", ""},           {"", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(platform::ApplicationTitle(path), title) << path;
}

TEST(ErrorBoxText, PeriodOnlyAfterACharacterSortingAfterIt) {
    // In ASCII the quote (34) sorts before the period (46) and gets none; the slash (47) and the
    // digit 7 (55) sort after it.
    const std::pair<const char*, const char*> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"", ""},
        {"Already ends.", "Already ends."},
        {"Ends in a quote\"", "Ends in a quote\""},
        {"Ends in a slash/", "Ends in a slash/."},
        {"Number 7", "Number 7."},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(platform::ErrorBoxText(message), text) << message;
}

} // namespace
