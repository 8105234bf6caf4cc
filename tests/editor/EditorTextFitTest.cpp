#include "VoiceSendEditorFixture.h"

#include "editor/LegibleText.h"
#include "preferences/ThemeTable.h"
#include "preferences/UiFont.h"

namespace
{
const juce::Rectangle<int> statusArea { 20, 150, 280, 20 };
const juce::Rectangle<int> titleRow { 20, 20, 280, 22 };
const juce::Colour statusInk { 0xFFEF4444 }, subtitleInk { 0xFF555568 };

SharedSettings atScale (int percent)
{
    SharedSettings settings;
    settings.uiScale = percent;
    return settings;
}

// Every text that the status line can show, with the widest values that its
// bus letter and sample rate can take.
juce::StringArray allStatusTexts()
{
    juce::StringArray texts { "Starting...",
                              "Corvantine / FX version mismatch - update BOTH plugins",
                              "Send paused",
                              "Connected  -  48000 Hz",
                              "Connected  -  192000 Hz",
                              "Connected  -  -2147483648 Hz" };

    for (int bus = 0; bus <= VoiceBus::lastBus; ++bus)
    {
        texts.add ("Another Corvantine Audio Send is sending on bus " + VoiceBus::getBusLetter (bus) + " - pick different buses");
        texts.add ("No Corvantine on bus " + VoiceBus::getBusLetter (bus));
    }

    return texts;
}

// Whether the framework, laying text out as the editor draws it in font,
// keeps every character rather than cutting the line with an ellipsis.
testing::AssertionResult keepsEveryCharacter (const juce::String& text, const juce::Font& font, juce::Rectangle<int> area)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(), (float) area.getHeight(), juce::Justification::centredLeft, 1, LegibleText::minimumHorizontalScale);

    juce::String laidOut;

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        laidOut += juce::String::charToString (glyphs.getGlyph (i).getCharacter());

    if (laidOut != text)
        return testing::AssertionFailure() << "laid out as \"" << laidOut << "\"";

    return testing::AssertionSuccess();
}

// The bounds of the pixels of at least half coverage in one colour: the title
// and the subtitle beside it, told apart by their colours.
juce::Rectangle<int> solidInkOf (const juce::Image& image, juce::Colour colour)
{
    juce::Rectangle<int> bounds;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (pixel.getAlpha() >= 128 && coloursNear (pixel.withAlpha (colour.getAlpha()), colour, 8))
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
        }
    }

    return bounds;
}

class EditorTextFitTest : public EditorFixture
{
protected:
    // The editor's drawing of one part, alone on a transparent canvas.
    template <typename Paint>
    static juce::Image paintAlone (Paint&& paint)
    {
        auto image = makeCanvas (320, 190);
        juce::Graphics g (image);
        paint (g);
        return image;
    }
};
} // namespace

// At every scale every status text is drawn whole, inside the status line:
// in the font the editor chose, which is never smaller than the one of the
// 100 % scale, the framework keeps every character, and the ink spans the
// whole text, squeezed into the line where it is wider.
TEST_F (EditorTextFitTest, EveryStatusTextIsReadWholeAtEveryScale)
{
    for (int percent = 100; percent <= 200; ++percent)
    {
        const auto settings = atScale (percent);

        for (const auto& text : allStatusTexts())
        {
            SCOPED_TRACE ((text + " at " + juce::String (percent) + " %").toStdString());

            const auto font = LegibleText::chooseFont (text, 10.0f, 280.0f, settings);
            EXPECT_GE (font.getHeight(), 10.0f);
            EXPECT_LE (font.getHeight(), makeUiFont (10.0f, settings).getHeight());
            EXPECT_TRUE (keepsEveryCharacter (text, font, statusArea));

            inspect().showStatus (text, statusInk);
            const auto ink = findInk (paintAlone ([&] (juce::Graphics& g) { inspect().paintStatusLine (g, settings); }),
                                      { 0, 0, 320, 190 },
                                      statusInk);

            ASSERT_GT (ink.solidPixels, 0);
            EXPECT_TRUE (statusArea.contains (ink.bounds)) << ink.bounds.toString();

            const auto outline = textOutlineBounds (font, text);
            EXPECT_NEAR ((float) ink.bounds.getWidth(), juce::jmin (280.0f, outline.getWidth()), 2.0f);
            EXPECT_NEAR ((float) ink.bounds.getHeight(), outline.getHeight(), 2.0f);
        }
    }
}

TEST_F (EditorTextFitTest, StatusTextsKeepTheirFontWhereTheyFit)
{
    struct Case
    {
        juce::String text;
        int percent;
        float height;
    };

    const Case cases[] = {
        { "Send paused", 200, 20.0f },
        { "Connected  -  -2147483648 Hz", 200, 20.0f },
        { "Corvantine / FX version mismatch - update BOTH plugins", 100, 10.0f },
        // Squeezed to 87 %, not made smaller.
        { "Another Corvantine Audio Send is sending on bus A - pick different buses", 100, 10.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LegibleText::chooseFont (c.text, 10.0f, 280.0f, atScale (c.percent)).getHeight(), c.height) << c.text;
}

// The title is drawn whole on its row at every scale; the subtitle only where
// it fits beside it, and never on top of it.
TEST_F (EditorTextFitTest, TitleAndSubtitleStayApartAtEveryScale)
{
    const auto accent = getCurrentAccent();

    for (int percent = 100; percent <= 200; ++percent)
    {
        SCOPED_TRACE (percent);
        const auto settings = atScale (percent);
        const auto image = paintAlone ([&] (juce::Graphics& g) { inspect().paintTitleRow (g, settings); });

        const auto title = solidInkOf (image, accent);
        const auto titleFont = LegibleText::chooseFont ("Corvantine Audio Send", 13.0f, 280.0f, settings);
        EXPECT_EQ (titleFont.getHeight(), makeUiFont (13.0f, settings).getHeight());
        EXPECT_NEAR ((float) title.getWidth(), textOutlineBounds (titleFont, "Corvantine Audio Send").getWidth(), 2.0f);
        EXPECT_GE (title.getX(), 20);

        const auto subtitle = solidInkOf (image, subtitleInk);

        if (percent <= 150)
            EXPECT_FALSE (subtitle.isEmpty()) << "the subtitle fits up to 150 %";

        if (! subtitle.isEmpty())
        {
            EXPECT_GE (subtitle.getX(), title.getRight() + 4) << title.toString() << " " << subtitle.toString();
            EXPECT_LE (subtitle.getRight(), 300);
        }
    }
}

// The settings are read once per process, so the editor's own paint at
// another interface scale is checked in a fresh copy of this test program:
// at 200 % the longest status text is set smaller and ends inside the line.
TEST_F (EditorTextFitTest, PaintTakesTheInterfaceScaleFromTheSettingsFile)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (
        {
            useTemporarySettingsFile (R"({"sessionId":"a","uiScale":200})");

            const juce::String text ("Another Corvantine Audio Send is sending on bus H - pick different buses");
            inspect().showStatus ({}, statusInk);
            const auto withoutText = paintEditor();
            inspect().showStatus (text, statusInk);
            const auto withText = paintEditor();

            // The text's ink: wherever the two pictures differ.
            juce::Rectangle<int> ink;

            for (int y = 0; y < 190; ++y)
                for (int x = 0; x < 320; ++x)
                    if (withText.getPixelAt (x, y) != withoutText.getPixelAt (x, y))
                        ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

            const auto font = LegibleText::chooseFont (text, 10.0f, 280.0f, atScale (200));
            const auto ok = font.getHeight() < 20.0f && statusArea.contains (ink)
                            && std::abs ((float) ink.getHeight() - textOutlineBounds (font, text).getHeight()) <= 2.0f;
            editor.reset();
            std::_Exit (ok ? 0 : 1);
        },
        testing::ExitedWithCode (0),
        "");
}
