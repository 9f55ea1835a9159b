-- Loads Tarnwell Compressor into Ardour on a track whose input is a -18 dBFS
-- sine, and prints what Ardour lists and measures: the factory presets, the
-- output level and the latency per preset. Run by check-ardour.sh.

local formats = {
  { name = "LV2", type = ARDOUR.PluginType.LV2, id = "https://tarnwell.audio/plugins/compressor", load_presets = true },
  -- Applying a VST3 preset waits for a GUI run loop, which the headless
  -- interpreter does not have; the VST3 is loaded, listed and played only.
  { name = "VST3", type = ARDOUR.PluginType.VST3, id = "ABCDEF019182FAEB5457505254574332", load_presets = false },
}
local presets = { "01 Default", "03 SLAM KICK", "16 EX TRIGGER BLEND ADV" }

local function say (text) io.stderr:write (text .. "\n") end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_device_name ("Sine Wave")
assert (create_session (arg[1], "tarnwell-check", 48000), "could not create a session")

local tracks = Session:new_audio_track (2, 2, nil, 1, "comp", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true, false)
local track = tracks:front ()
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

local function output_level ()
  ARDOUR.LuaAPI.usleep (1500000)
  track:peak_meter ():reset_max ()
  ARDOUR.LuaAPI.usleep (1000000)
  return track:peak_meter ():meter_level (0, ARDOUR.MeterType.MeterPeak)
end

say (string.format ("input, through the track without a plug-in: %.1f dBFS", output_level ()))

for info in ARDOUR.LuaAPI.list_plugins ():iter () do
  if info.unique_id == formats[1].id or info.unique_id == formats[2].id then
    local count = 0
    for _ in info:get_presets ():iter () do count = count + 1 end
    say (string.format ("listed: %s (%s), %d presets", info.name, info.unique_id, count))
  end
end

for _, format in ipairs (formats) do
  local proc = ARDOUR.LuaAPI.new_plugin (Session, format.id, format.type, "")
  assert (not proc:isnil (), "Ardour could not load the " .. format.name)
  track:add_processor_by_index (proc, 0, nil, true)
  local plugin = proc:to_plugininsert ():plugin (0)
  say (string.format ("%s loaded: %s; output %.1f dBFS, latency %d samples", format.name, plugin:name (),
                      output_level (), proc:signal_latency ()))

  if format.load_presets then
    for _, name in ipairs (presets) do
      local preset = plugin:preset_by_label (name)
      assert (preset, "no preset " .. name)
      plugin:load_preset (preset)
      say (string.format ("  %-24s output %.1f dBFS, latency %d samples", name, output_level (), proc:signal_latency ()))
    end
  end
  track:remove_processor (proc, nil, true)
end

close_session ()
