-- Plays the module in Ardour without a display or sound card. Run by
-- tools/test-in-ardour.sh through ardour7-lua, once to create a session and
-- once more, in a new Ardour process, to reopen it:
--
--   ardour7-lua PlayInArdour.lua create|reopen <session folder> <ArdourCheck>
--
-- Ardour's "None (Dummy)" backend generates sines on its capture ports; the
-- track gets the 1 kHz one on its left input and silence on its right, so the
-- plug-in's mono mix is the tone at half its level. ArdourCheck, a process of
-- its own, checks the bus while the engine runs and the plug-in's state in
-- the saved session. Every check prints "[ OK ] ..." or "[FAIL] ..."; the
-- script exits with 1 when any failed.

local mode, sessionFolder, checker = arg[1], arg[2], arg[3]
local sessionName = "Corvantine"
local sessionFile = sessionFolder .. "/" .. sessionName .. ".ardour"
local sampleRate = 48000
local toneName = "Sine 1.00kHz"
local toneFrequency = 1000
local toneLevel = 10 ^ (-18 / 20) -- the Dummy backend's sines are at -18 dBFS
local failures = 0

local function report (passed, what)
	if not passed then failures = failures + 1 end
	print ((passed and "[ OK ] " or "[FAIL] ") .. what)
	io.stdout:flush ()
	return passed
end

local function finish ()
	close_session ()
	os.exit (failures == 0 and 0 or 1)
end

local function require_that (passed, what)
	if not report (passed, what) then finish () end
end

local function quoted (text)
	return "'" .. string.gsub (text, "'", "'\\''") .. "'"
end

-- Runs ArdourCheck, which prints its own checks, and counts its failure.
local function run_check (...)
	local command = quoted (checker)
	for _, word in ipairs ({ ... }) do command = command .. " " .. quoted (tostring (word)) end
	io.stdout:flush ()
	if not os.execute (command) then failures = failures + 1 end
end

local function play_for_a_second ()
	ARDOUR.LuaAPI.usleep (1000000)
end

local function start_engine ()
	local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
	require_that (backend ~= nil, "Ardour has the \"None (Dummy)\" backend")
	backend:set_device_name ("Sine Wave 1K, 1/3 Oct")
	require_that (AudioEngine:start (false) == 0, "the Dummy backend runs")
end

local function tone_port ()
	local _, found = Session:engine ():get_backend_ports ("", ARDOUR.DataType ("audio"),
		ARDOUR.PortFlags.IsOutput | ARDOUR.PortFlags.IsPhysical, C.StringVector ())
	for name in found[4]:iter () do
		if Session:engine ():get_pretty_name_by_name (name) == toneName then return name end
	end
	return nil
end

-- A new session with one stereo track that carries the tone and the plug-in.
-- A new instance sends on bus A at unity trim: the received level is the mono
-- mix, half the tone.
local function create ()
	start_engine ()
	require_that (create_session (sessionFolder, sessionName, sampleRate) ~= nil, "Ardour creates a session at " .. sampleRate .. " Hz")

	local port = tone_port ()
	require_that (port ~= nil, "the Dummy backend offers a capture port \"" .. toneName .. "\"")

	local tracks = Session:new_audio_track (2, 2, nil, 1, "Tone", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false)
	require_that (tracks:size () == 1, "Ardour adds a stereo audio track")
	local track = tracks:front ()
	require_that (track:input ():audio (0):connect (port) == 0, "the tone reaches the track's left input")
	-- The transport stays stopped: the track plays what its input carries.
	track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

	local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Corvantine Audio Send", ARDOUR.PluginType.VST3, "")
	require_that (not plugin:isnil (), "Ardour instantiates the plug-in")
	require_that (track:add_processor_by_index (plugin, 0, nil, true) == 0, "Ardour inserts the plug-in on the track")

	play_for_a_second ()
	run_check ("tone", "A", sampleRate, toneFrequency, toneLevel / 2)

	require_that (Session:save_state ("", false, false, false, false, false) == 0, "Ardour saves the session")
	run_check ("state", sessionFile, "0", "1", "0.0")
end

-- The saved session, as a user's project would hold it with bus D, sending on
-- and a trim of +6 dB: the received level is the mono mix times 10^(6/20),
-- about 2.
local function reopen ()
	run_check ("restate", sessionFile, "3", "1", "6.0")
	start_engine ()
	require_that (load_session (sessionFolder, sessionName) ~= nil, "Ardour reopens the session")

	local track = Session:get_tracks ():table ()[1]
	local processor = track and track:nth_plugin (0)
	require_that (processor and not processor:isnil () and processor:display_name () == "Corvantine Audio Send", "the reopened track holds the plug-in")

	play_for_a_second ()
	run_check ("tone", "D", sampleRate, toneFrequency, toneLevel / 2 * 10 ^ (6 / 20))
	run_check ("quiet", "A")
end

if mode == "create" then
	create ()
elseif mode == "reopen" then
	reopen ()
else
	report (false, "PlayInArdour.lua knows the mode \"" .. tostring (mode) .. "\"")
end

finish ()
