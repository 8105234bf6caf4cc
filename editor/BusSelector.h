#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The bus selector: a combo box whose menu also reports the choice of the
// item that is shown already. The framework's combo box stays silent then,
// yet choosing the shown bus again is how the user retries a bus that could
// not be opened.
class BusSelector : public juce::ComboBox
{
public:
    void showPopup() override;

private:
    void menuFinished (int chosenId);
};
