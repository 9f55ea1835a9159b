# The editor's widgets and looks, compiled into the plug-in's shared code; the
# tests, the gallery and the benchmarks draw them alone from there.
set(TARNWELL_UI_SOURCES
    # --- compiled-in artwork
    EditorImages.cpp
    # --- screw widgets, snapping slider, animated toggle
    ScrewSlider.cpp
    ScrewButton.cpp
    CustomSlider.cpp
    LabelToggleButton.cpp
    # --- what screen readers see of switches, combo boxes and drawn controls
    SwitchAccessibilityHandler.cpp
    TitledComboBox.cpp
    StateTextButton.cpp
    DrawnSwitch.cpp
    DrawnLevel.cpp
    # --- keyboard operation
    SliderKeys.cpp
    ActivationKeys.cpp
    FocusRing.cpp
    ListedFocusTraverser.cpp
    # --- note value pop-up
    NoteValueSelector.cpp
    # --- knob and slider look
    ModernSliderLookAndFeel.cpp
    # --- metallic and button looks
    CircularButtonLookAndFeel.cpp
    ToggleButtonLookAndFeel.cpp
    MetallicModeButtonLookAndFeel.cpp
    MetallicLabelLookAndFeel.cpp
    MetallicTextEditorLookAndFeel.cpp
    MetallicComboBoxLookAndFeel.cpp
)
list(TRANSFORM TARNWELL_UI_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
