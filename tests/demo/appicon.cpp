// The program file's icon (the resource script's gestura.ico, committed so that a Windows build
// needs no host tool) is the icon file the generator writes beside the program today.
#include "appicon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "icowriter.h"

TEST(AppIcon, ProgramFileIconIsTheGeneratedIcon) {
    std::ifstream in(GESTURA_PROGRAM_ICON, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << GESTURA_PROGRAM_ICON;
    std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> generated = encodeIco(iconImages());
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(committed.size(), generated.size()) << "bytes";
    EXPECT_TRUE(committed == generated)
        << "app/gestura.ico is not the icon the generator paints: copy the gui_ravik.ico that demogen writes "
           "over it";
}
