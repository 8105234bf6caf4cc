/*
 * Checks the built-in theme table against a written-out copy of its values, and checks that
 * repeated calls hand back one and the same object. Colours are compared as whole ARGB words and
 * the fraction as raw float bits, so a difference in the last bit fails. The tests only read the
 * table they share, so none depends on another having run first.
 */
#include "preferences/ThemeTable.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// The colours stand in the order in which the first test collects the theme's members, so index 2
// is the accent. Reordering one list without the other compares the wrong pairs.
struct ExpectedTheme
{
    const char* name;
    juce::uint32 colours[8];
    juce::uint32 fractionBits;
};

// The float nearest to 0.65: the exponent bits give a factor of 0.5 and the mantissa about 1.3.
constexpr juce::uint32 point65 = 0x3F266666;
// The float nearest to 0.3, as 0.25 times about 1.2.
constexpr juce::uint32 point3 = 0x3E99999A;

// clang-format off
    const ExpectedTheme expectedThemes[] = {
        { "Midnight",   { 0xFF090D18, 0xFF000000, 0xFF22C534, 0xFF3B82F6, 0xFF41CC58, 0xFF141A25, 0xFFFBBF24, 0xFF22C55E }, point65 },
        { "Verdant",    { 0xFFFFFFFF, 0xFF111811, 0xFF18CB1B, 0xFF0AA9D8, 0xFF3FCD1C, 0xFF9AA4AD, 0xFFFFAD00, 0xFF22C55E }, point3 },
        { "Obsidian",   { 0xFF111111, 0xFF0A0A0A, 0xFFA78BFA, 0xFF2DD4BF, 0xFF8B5CF6, 0xFF222222, 0xFFF472B6, 0xFF22C55E }, point65 },
        { "Deep Ocean", { 0xFF03060B, 0xFF020408, 0xFF38BDF8, 0xFFF59E0B, 0xFF0EA5E9, 0xFF162640, 0xFF67E8F9, 0xFF22C55E }, point65 },
        { "Ember",      { 0xFF1A0A0A, 0xFF120606, 0xFFF97316, 0xFF38BDF8, 0xFFEA580C, 0xFF2A1515, 0xFFEF4444, 0xFF22C55E }, point65 },
        { "Slate",      { 0xFF1E1E2E, 0xFF151520, 0xFF94A3B8, 0xFF60A5FA, 0xFF64748B, 0xFF2A2A3A, 0xFFF1F5F9, 0xFF22C55E }, point65 },
        { "Sakura",     { 0xFF1A0F1A, 0xFF130A13, 0xFFF472B6, 0xFFA78BFA, 0xFFEC4899, 0xFF2A1A2A, 0xFFA78BFA, 0xFF22C55E }, point65 },
        { "Yams",       { 0xFFFFFFFF, 0xFF271301, 0xFFF98107, 0xFF0D9488, 0xFFFF7A02, 0xFFC7B8B2, 0xFFEF4444, 0xFF22C55E }, point65 },
        { "B/W",        { 0xFFF0F0F0, 0xFFDEDEDE, 0xFFFFFFFF, 0xFF666666, 0xFF333333, 0xFFC0C0C0, 0xFFEF4444, 0xFF22C55E }, point65 },
        { "Crimson",    { 0xFF000000, 0xFF120404, 0xFFBD3131, 0xFFFBBF24, 0xFFB91C1C, 0xFF270000, 0xFFFBBF24, 0xFF22C55E }, point65 },
        { "Neon",       { 0xFF070915, 0xFF040610, 0xFF91F61B, 0xFFF472B6, 0xFF7DDD15, 0xFF0E1225, 0xFF22C55E, 0xFF22C55E }, point65 },
        { "Cloudscape", { 0xFF7EC8F0, 0xFF2D4A61, 0xFF1C7AB8, 0xFF3FBF5F, 0xFFF2FBFF, 0xFF4AA8DE, 0xFFFFFFFF, 0xFF34A853 }, point3 },
        { "Custom",     { 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF3B82F6, 0xFF52BA63, 0xFF1E293B, 0xFFFBBF24, 0xFF22C55E }, point65 },
    };
// clang-format on

juce::uint32 bitsOf (float value)
{
    // Copying the bytes is the defined way to see a float's representation; reading it through a
    // cast pointer would break the aliasing rules.
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

TEST (ThemeTable, HoldsTheThirteenBuiltInThemesExactly)
{
    const auto& themes = getThemeTable().themes;
    // Stops the test on a mismatch, because the loop below indexes the expected array by the
    // table's size.
    ASSERT_EQ (themes.size(), (int) std::size (expectedThemes));

    for (int i = 0; i < themes.size(); ++i)
    {
        const auto& theme = themes.getReference (i);
        const auto& expected = expectedThemes[i];
        SCOPED_TRACE (expected.name);

        EXPECT_EQ (theme.name, juce::String (expected.name));

        const juce::Colour actual[] = { theme.colour1, theme.colour2, theme.accent, theme.colour4, theme.colour5, theme.colour6, theme.colour7, theme.colour8 };

        // Failure messages count from 1, so a wrong accent is reported as colour 3.
        for (size_t c = 0; c < std::size (actual); ++c)
            EXPECT_EQ (actual[c].getARGB(), expected.colours[c]) << "colour " << c + 1;

        EXPECT_EQ (bitsOf (theme.fraction), expected.fractionBits);
    }
}

TEST (ThemeTable, StartsWithMidnightAsCurrentTheme)
{
    const auto& table = getThemeTable();

    EXPECT_EQ (table.reserved, 0);
    EXPECT_EQ (table.currentIndex, 0);
    // Index 0 is Midnight, so this is the third colour of the first expected row.
    EXPECT_EQ (getCurrentAccent().getARGB(), 0xFF22C534u);
}

TEST (ThemeTable, EveryCallReturnsTheSameUnchangedTable)
{
    const auto* first = &getThemeTable();

    for (int i = 0; i < 3; ++i)
    {
        // Compares addresses, so an equal copy made per call would fail.
        EXPECT_EQ (&getThemeTable(), first);
        EXPECT_EQ (getThemeTable().themes.size(), 13);
        EXPECT_EQ (getThemeTable().themes.getReference (0).name, "Midnight");
    }
}
