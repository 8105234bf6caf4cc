#include "editor/BusSelector.h"

void BusSelector::showPopup()
{
    auto* const modalBefore = juce::Component::getCurrentlyModalComponent();

    juce::ComboBox::showPopup();

    // The menu has just become the newest modal component. Its callbacks run
    // newest first, so the one attached here sees the selection before the
    // box applies the menu's result.
    auto* const menu = juce::Component::getCurrentlyModalComponent();

    if (menu == nullptr || menu == modalBefore)
        return;

    auto forwardResult = [safeThis = SafePointer<BusSelector> (this)] (int chosenId) {
        if (safeThis != nullptr)
            safeThis->menuFinished (chosenId);
    };

    juce::ModalComponentManager::getInstance()->attachCallback (menu, juce::ModalCallbackFunction::create (forwardResult));
}

void BusSelector::menuFinished (int chosenId)
{
    // Any other item changes the selection, which the box reports itself.
    if (chosenId != 0 && chosenId == getSelectedId() && onChange != nullptr)
        onChange();
}
