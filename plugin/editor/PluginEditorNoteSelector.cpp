// The note value pop-up of the three time knobs: at most one is open, beside
// the N button that opened it; choosing a value sets that knob and closes it.
#include "PluginEditor.h"

namespace
{
constexpr int popUpGap = 5;
} // namespace

void TarnwellCompressorAudioProcessorEditor::openNoteSelectorFor (juce::Button& noteButton, juce::Slider& knob)
{
    const bool byKeyboard = noteButton.hasKeyboardFocus (false);

    showNoteSelector (&noteButton, [this, &knob] (float ms)
                      {
                          // The knob clamps to its range; the attachment writes the parameter now.
                          knob.setValue (ms, juce::sendNotificationSync);
                          closeNoteSelectorFromWithin();
                      });

    // Opened from the keyboard, the pop-up takes the focus and gives it back.
    if (noteValueSelector != nullptr && byKeyboard)
    {
        noteValueSelector->onDismiss = [this] { closeNoteSelectorFromWithin(); };
        noteValueSelector->focusNote (0);
    }
}

void TarnwellCompressorAudioProcessorEditor::closeNoteSelectorFromWithin()
{
    auto* opener = noteSelectorAnchor.getComponent();
    const bool hadFocus = noteValueSelector->hasKeyboardFocus (true);

    // This runs inside the pop-up's own click or key: it is taken off the
    // editor now and deleted once that has returned.
    std::shared_ptr<NoteValueSelector> closing (noteValueSelector.release());
    removeChildComponent (closing.get());
    noteSelectorAnchor = nullptr;
    juce::MessageManager::callAsync ([closing] {});

    if (hadFocus && opener != nullptr)
        opener->grabKeyboardFocus();
}

void TarnwellCompressorAudioProcessorEditor::showNoteSelector (juce::Component* anchor,
                                                               std::function<void (float)> onNoteSelected)
{
    if (noteValueSelector != nullptr)
    {
        const bool sameAnchor = anchor != nullptr && noteSelectorAnchor.getComponent() == anchor;
        closeNoteSelector();

        if (sameAnchor)
            return;
    }

    if (anchor == nullptr)
        return;

    auto selector = std::make_unique<NoteValueSelector> (std::move (onNoteSelected));
    selector->bpm = (float) tempo();
    selector->updateButtonTexts();

    // Beside its N button and above the N, D and T buttons of all three time
    // knobs, so that none of them is covered.
    const auto a = getLocalArea (anchor, anchor->getLocalBounds());
    int timeButtonsTop = a.getY();
    for (auto* button : { &attackNoteButton, &holdNoteButton, &releaseNoteButton, &attackDottedButton,
                          &holdDottedButton, &releaseDottedButton, &attackTripletButton, &holdTripletButton,
                          &releaseTripletButton })
        timeButtonsTop = juce::jmin (timeButtonsTop, button->getY());

    const int x = a.getRight() + popUpGap + NoteValueSelector::width <= getWidth()
                      ? a.getRight() + popUpGap
                      : a.getX() - NoteValueSelector::width - popUpGap;
    const int y = juce::jmax (0, timeButtonsTop - popUpGap - NoteValueSelector::height);
    selector->setTopLeftPosition (x, y);

    noteValueSelector = std::move (selector);
    addAndMakeVisible (*noteValueSelector);
    noteSelectorAnchor = anchor;
}

void TarnwellCompressorAudioProcessorEditor::closeNoteSelector()
{
    if (noteValueSelector != nullptr)
        removeChildComponent (noteValueSelector.get());

    noteValueSelector.reset();
    noteSelectorAnchor = nullptr;
}
