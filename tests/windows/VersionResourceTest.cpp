/*
 * Loads the built module's version resource into memory and compares its language, numeric version
 * and strings with the build's own values. SetUp fills the block before each test, and the tests
 * look values up in it through query. A fatal failure in SetUp keeps the test body from running,
 * so query does not meet an empty block.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <windows.h>

#include <vector>

// Reads the module's version resource back the way Windows Explorer and hosts
// do, through the version API.
class VersionResourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const juce::String module (CORVANTINE_MODULE_PATH);
        const auto* path = module.toWideCharPointer();
        const auto size = GetFileVersionInfoSizeW (path, nullptr);
        ASSERT_GT (size, 0u) << "no version resource in " << CORVANTINE_MODULE_PATH;

        block.resize (size);
        ASSERT_TRUE (GetFileVersionInfoW (path, 0, size, block.data()));
    }

    // The value at a sub-block path, or nullptr with length 0.
    const void* query (const wchar_t* subBlock, UINT& length)
    {
        // VerQueryValueW hands back a pointer into block, not a copy, so the result is valid only
        // while block is neither resized nor destroyed.
        void* value = nullptr;
        length = 0;

        if (! VerQueryValueW (block.data(), subBlock, &value, &length))
            return nullptr;

        return value;
    }

    std::vector<char> block;
};

TEST_F (VersionResourceTest, IsUsEnglishInCodePage1252)
{
    UINT length = 0;
    const auto* translation = static_cast<const WORD*> (query (L"\\VarFileInfo\\Translation", length));

    ASSERT_NE (translation, nullptr);
    // The length is in bytes here, and exactly two words means a single language and code page
    // pair.
    ASSERT_EQ (length, 2 * sizeof (WORD));
    EXPECT_EQ (translation[0], 0x0409);
    EXPECT_EQ (translation[1], 0x04E4);
}

TEST_F (VersionResourceTest, HoldsTheNumericFileVersion)
{
    UINT length = 0;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*> (query (L"\\", length));

    ASSERT_NE (info, nullptr);
    ASSERT_GE (length, sizeof (VS_FIXEDFILEINFO));
    EXPECT_EQ (info->dwSignature, 0xFEEF04BDu);
    // Each 32-bit half packs two numbers, the high word first: version 1.2.3 is stored as
    // 0x00010002 and 0x00030000, the last word being the unused fourth number.
    EXPECT_EQ (HIWORD (info->dwFileVersionMS), CORVANTINE_VERSION_MAJOR);
    EXPECT_EQ (LOWORD (info->dwFileVersionMS), CORVANTINE_VERSION_MINOR);
    EXPECT_EQ (HIWORD (info->dwFileVersionLS), CORVANTINE_VERSION_PATCH);
    EXPECT_EQ (LOWORD (info->dwFileVersionLS), 0);
}

TEST_F (VersionResourceTest, HoldsTheFiveStrings)
{
    const struct
    {
        const char* name;
        const char* value;
    } expected[] = {
        { "CompanyName", "Quellbrook" },
        { "FileDescription", "Corvantine Audio Send" },
        { "FileVersion", CORVANTINE_VERSION },
        { "ProductName", "Corvantine Audio Send" },
        { "ProductVersion", CORVANTINE_VERSION },
    };

    for (const auto& entry : expected)
    {
        SCOPED_TRACE (entry.name);
        // The table's name is the translation pair in hexadecimal, 0409 then 04E4, so it has to
        // agree with the pair checked in the first test.
        const auto subBlock = "\\StringFileInfo\\040904E4\\" + juce::String (entry.name);

        UINT length = 0;
        const auto* text = static_cast<const wchar_t*> (query (subBlock.toWideCharPointer(), length));

        ASSERT_NE (text, nullptr);
        EXPECT_EQ (juce::String (text), entry.value);
    }
}
