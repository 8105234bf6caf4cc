/*
 * Builds the fixed list of colour themes and answers which accent colour is in force. The first
 * call of getThemeTable builds the whole table into a constant, and later calls return that same
 * object. getCurrentAccent goes through it on each call, so it also triggers the building when it
 * comes first.
 */
#include "preferences/ThemeTable.h"

namespace
{
// Lets the rows below be written as plain numbers, which juce::Colour reads as alpha, red, green,
// blue: 0xFF22C534 is opaque with red 0x22, green 0xC5 and blue 0x34. The values are passed on by
// position, so parameters, return list and the fields of Theme must keep the same order.
Theme makeTheme (const char* name,
                 juce::uint32 colour1,
                 juce::uint32 colour2,
                 juce::uint32 accent,
                 juce::uint32 colour4,
                 juce::uint32 colour5,
                 juce::uint32 colour6,
                 juce::uint32 colour7,
                 juce::uint32 colour8,
                 float fraction)
{
    return { name,
             juce::Colour (colour1),
             juce::Colour (colour2),
             juce::Colour (accent),
             juce::Colour (colour4),
             juce::Colour (colour5),
             juce::Colour (colour6),
             juce::Colour (colour7),
             juce::Colour (colour8),
             fraction };
}

ThemeTable buildThemeTable()
{
    ThemeTable table;
    // The accent is the third colour in each row. A theme is selected by its position, so moving
    // or inserting rows changes what an index refers to.
    table.themes = {
        makeTheme ("Midnight", 0xFF090D18, 0xFF000000, 0xFF22C534, 0xFF3B82F6, 0xFF41CC58, 0xFF141A25, 0xFFFBBF24, 0xFF22C55E, 0.65f),
        makeTheme ("Verdant", 0xFFFFFFFF, 0xFF111811, 0xFF18CB1B, 0xFF0AA9D8, 0xFF3FCD1C, 0xFF9AA4AD, 0xFFFFAD00, 0xFF22C55E, 0.3f),
        makeTheme ("Obsidian", 0xFF111111, 0xFF0A0A0A, 0xFFA78BFA, 0xFF2DD4BF, 0xFF8B5CF6, 0xFF222222, 0xFFF472B6, 0xFF22C55E, 0.65f),
        makeTheme ("Deep Ocean", 0xFF03060B, 0xFF020408, 0xFF38BDF8, 0xFFF59E0B, 0xFF0EA5E9, 0xFF162640, 0xFF67E8F9, 0xFF22C55E, 0.65f),
        makeTheme ("Ember", 0xFF1A0A0A, 0xFF120606, 0xFFF97316, 0xFF38BDF8, 0xFFEA580C, 0xFF2A1515, 0xFFEF4444, 0xFF22C55E, 0.65f),
        makeTheme ("Slate", 0xFF1E1E2E, 0xFF151520, 0xFF94A3B8, 0xFF60A5FA, 0xFF64748B, 0xFF2A2A3A, 0xFFF1F5F9, 0xFF22C55E, 0.65f),
        makeTheme ("Sakura", 0xFF1A0F1A, 0xFF130A13, 0xFFF472B6, 0xFFA78BFA, 0xFFEC4899, 0xFF2A1A2A, 0xFFA78BFA, 0xFF22C55E, 0.65f),
        makeTheme ("Yams", 0xFFFFFFFF, 0xFF271301, 0xFFF98107, 0xFF0D9488, 0xFFFF7A02, 0xFFC7B8B2, 0xFFEF4444, 0xFF22C55E, 0.65f),
        makeTheme ("B/W", 0xFFF0F0F0, 0xFFDEDEDE, 0xFFFFFFFF, 0xFF666666, 0xFF333333, 0xFFC0C0C0, 0xFFEF4444, 0xFF22C55E, 0.65f),
        makeTheme ("Crimson", 0xFF000000, 0xFF120404, 0xFFBD3131, 0xFFFBBF24, 0xFFB91C1C, 0xFF270000, 0xFFFBBF24, 0xFF22C55E, 0.65f),
        makeTheme ("Neon", 0xFF070915, 0xFF040610, 0xFF91F61B, 0xFFF472B6, 0xFF7DDD15, 0xFF0E1225, 0xFF22C55E, 0xFF22C55E, 0.65f),
        makeTheme ("Cloudscape", 0xFF7EC8F0, 0xFF2D4A61, 0xFF1C7AB8, 0xFF3FBF5F, 0xFFF2FBFF, 0xFF4AA8DE, 0xFFFFFFFF, 0xFF34A853, 0.3f),
        makeTheme ("Custom", 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF3B82F6, 0xFF52BA63, 0xFF1E293B, 0xFFFBBF24, 0xFF22C55E, 0.65f),
    };
    // Selects the first row, "Midnight"; the list must not be empty for this index to be valid.
    table.currentIndex = 0;
    return table;
}
} // namespace

const ThemeTable& getThemeTable()
{
    static const ThemeTable table = buildThemeTable();
    return table;
}

juce::Colour getCurrentAccent()
{
    const auto& table = getThemeTable();
    // getReference avoids copying a whole Theme, name included, to read one colour. It doesn't
    // clamp the index, so it relies on currentIndex being in range. With index 0 the result is
    // 0xFF22C534.
    return table.themes.getReference (table.currentIndex).accent;
}
