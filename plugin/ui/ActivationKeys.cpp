/*
 * Lets Space and Return act on the originating component: a Button is clicked and a ComboBox opens
 * its popup, while other keys, types, disabled or null components return false so the key passes
 * on.
 */
#include "ActivationKeys.h"

bool ActivationKeys::isActivation (const juce::KeyPress& key)
{
    return key == juce::KeyPress (juce::KeyPress::spaceKey) || key == juce::KeyPress (juce::KeyPress::returnKey);
}

bool ActivationKeys::keyPressed (const juce::KeyPress& key, juce::Component* component)
{
    if (! isActivation (key) || component == nullptr || ! component->isEnabled())
        return false;

    if (auto* button = dynamic_cast<juce::Button*> (component))
    {
        button->triggerClick();
        return true;
    }

    if (auto* comboBox = dynamic_cast<juce::ComboBox*> (component))
    {
        comboBox->showPopup();
        return true;
    }

    return false;
}
