# JUCE comes from Debian's juce-modules-source package.
find_package (JUCE 7.0.5 CONFIG REQUIRED)

# Settings that Debian's JUCE needs and that every target compiled against the
# JUCE headers must share, the plug-in and the tests alike.
set (CORVANTINE_JUCE_DEFINITIONS
     JUCE_VST3_CAN_REPLACE_VST2=0
     JUCE_WEB_BROWSER=0
     JUCE_USE_CURL=0
     JUCE_DISPLAY_SPLASH_SCREEN=0)
