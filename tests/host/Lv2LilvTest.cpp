// Reads and runs the built LV2 bundle through lilv, the library most Linux
// hosts (Ardour among them) use: what the bundle tells a host about its ports
// and presets, and what the plug-in announces on its output port after the
// host restores a state or a preset.

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/port-groups/port-groups.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Taken from the build, and used in three ways: to pick the plug-in out of the world, as the
// prefix of every parameter property URI (`pluginUri + ":mix"`), and as the prefix of the preset
// URIs (`":preset1"` to `":preset8"`).
const std::string pluginUri = MORVANE_LV2_URI;
constexpr double sampleRate = 48000.0;
// Every audio buffer is sized to this, it is offered to the plug-in as its maxBlockLength, and
// each run processes exactly this many frames.
constexpr uint32_t blockSize = 256;

// Builds a full RDF Schema property URI from its local name, so `rdfs ("label")` gives the
// rdf-schema namespace followed by "label".
std::string rdfs (const char* name)
{
    return std::string ("http://www.w3.org/2000/01/rdf-schema#") + name;
}

/** The URID map and unmap features of a host. */
class UridMap
{
public:
    // IDs are handed out in the order URIs are first asked for, starting at 1, so the third
    // distinct URI gets 3. A repeated URI gets its stored ID back, and 0 is never returned.
    LV2_URID map (const std::string& uri)
    {
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        uris.push_back (uri);
        return ids[uri] = static_cast<LV2_URID> (uris.size());
    }

    // Inverts map through index id - 1, so ID 3 reads `uris[2]`. An ID of 0 or past the end gives
    // an empty string rather than throwing.
    std::string unmap (LV2_URID id) const
    {
        return id >= 1 && id <= uris.size() ? uris[id - 1] : std::string();
    }

    // The C callback struct carries `this` as its handle, so a copy of a UridMap would still hand
    // out the original's IDs.
    LV2_URID_Map mapFeatureData{ this, [] (LV2_URID_Map_Handle handle, const char* uri)
                                 { return static_cast<UridMap*> (handle)->map (uri); } };
    // Same lookup as unmap(), but returns the stored string's characters, or nullptr for an ID
    // that was never handed out.
    LV2_URID_Unmap unmapFeatureData{ this, [] (LV2_URID_Unmap_Handle handle, LV2_URID id) -> const char*
                                     {
                                         const auto* self = static_cast<UridMap*> (handle);
                                         return id >= 1 && id <= self->uris.size() ? self->uris[id - 1].c_str()
                                                                                   : nullptr;
                                     } };

private:
    // `ids` and `uris` grow together in map(): `uris[n - 1]` is always the URI whose ID is n.
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

/** A world that holds only the bundle in the build tree. */
class World
{
public:
    // Loads only the one bundle instead of every installed plug-in, so the tests read what the
    // build produced.
    World()
    {
        world = lilv_world_new();
        // lilv takes a bundle as a directory URI, which needs the trailing slash.
        const auto bundlePath = std::filesystem::path (MORVANE_LV2_BUNDLE).string() + "/";
        LilvNode* bundle = lilv_new_file_uri (world, nullptr, bundlePath.c_str());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);

        LilvNode* uri = lilv_new_uri (world, pluginUri.c_str());
        // Stays null when the bundle does not describe pluginUri; the fixture's SetUp fails the
        // test on that.
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);

        // lilv reads a plug-in's data files on first use; queries of the world
        // itself (port groups, for one) need them read.
        if (plugin != nullptr)
            lilv_plugin_get_num_ports (plugin);
    }

    // The plug-in pointer belongs to the world and is not valid after this.
    ~World() { lilv_world_free (world); }

    // A copy would free the same world twice.
    World (const World&) = delete;
    World& operator= (const World&) = delete;

    /** A node owned by the caller's scope. */
    std::unique_ptr<LilvNode, void (*) (LilvNode*)> uri (const std::string& text) const
    {
        // When used as a temporary, as in value(), the node lives until the end of the full
        // expression, which is long enough for the lilv call it is passed to.
        return { lilv_new_uri (world, text.c_str()), lilv_node_free };
    }

    /** The one value of subject's property, as text; empty when there is none. */
    std::string value (const LilvNode* subject, const std::string& property) const
    {
        // The null object makes this a wildcard query; lilv returns one matching value as a new
        // node, which is freed below once copied into a string.
        LilvNode* found = lilv_world_get (world, subject, this->uri (property).get(), nullptr);
        std::string text = found != nullptr ? lilv_node_as_string (found) : "";
        lilv_node_free (found);
        return text;
    }

    // Owned, and freed by the destructor.
    LilvWorld* world = nullptr;
    // Borrowed from the world, not freed here.
    const LilvPlugin* plugin = nullptr;
};

/** One running instance with every port connected, driven block by block the
    way a host's audio thread drives it. */
class Instance
{
public:
    // The order matters: the feature data must be in place before instantiation, and every port
    // must be connected before activation.
    explicit Instance (World& w)
        : world (w)
    {
        // Kept as a member because the option below points at it for the life of the instance.
        maxBlock = static_cast<int32_t> (blockSize);
        // Tells the plug-in that no block will be longer than blockSize frames, as a 32-bit atom
        // Int.
        options[0] = { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                       urids.map (LV2_ATOM__Int), &maxBlock };
        // The all-zero entry ends the options array.
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };

        // Each feature points into this object (the URID map and options), so the instance must
        // not outlive it. boundedBlockLength promises that the maxBlockLength above is never
        // exceeded.
        features = { { LV2_URID__map, &urids.mapFeatureData },
                     { LV2_URID__unmap, &urids.unmapFeatureData },
                     { LV2_OPTIONS__options, options.data() },
                     { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
        // featureList holds pointers into features, so features must not grow after this loop.
        for (auto& feature : features)
            featureList.push_back (&feature);
        // lilv expects a null-terminated feature array.
        featureList.push_back (nullptr);

        // On failure, returns with no ports connected; loaded() then reports false and the
        // destructor skips teardown.
        instance = lilv_plugin_instantiate (world.plugin, sampleRate, featureList.data());
        if (instance == nullptr)
            return;

        // The forge needs the same URID map the plug-in was given, so the IDs in the events match.
        lv2_atom_forge_init (&forge, &urids.mapFeatureData);

        const auto numPorts = lilv_plugin_get_num_ports (world.plugin);
        // Both vectors are indexed by port number. controls is never resized afterwards, because
        // the plug-in holds the address of each element.
        audio.resize (numPorts);
        controls.resize (numPorts, 0.0f);

        const auto audioClass = world.uri (LV2_CORE__AudioPort);
        const auto controlClass = world.uri (LV2_CORE__ControlPort);
        const auto inputClass = world.uri (LV2_CORE__InputPort);

        for (uint32_t i = 0; i < numPorts; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (world.plugin, i);
            const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (world.plugin, port));

            // Ports are sorted in this order: audio first, then control, then any other input port
            // (the atom input, which gets `input`); everything else shares `output`.
            if (lilv_port_is_a (world.plugin, port, audioClass.get()))
            {
                // A silent block; nothing writes audio in these tests.
                audio[i].assign (blockSize, 0.0f);
                lilv_instance_connect_port (instance, i, audio[i].data());
            }
            else if (lilv_port_is_a (world.plugin, port, controlClass.get()))
            {
                LilvNode* def = nullptr;
                lilv_port_get_range (world.plugin, port, &def, nullptr, nullptr);
                // A control starts at its declared default, or 0 when the port has none; no later
                // code changes it.
                controls[i] = def != nullptr ? lilv_node_as_float (def) : 0.0f;
                lilv_node_free (def);
                lilv_instance_connect_port (instance, i, &controls[i]);
            }
            else if (lilv_port_is_a (world.plugin, port, inputClass.get()))
            {
                lilv_instance_connect_port (instance, i, input.data());
            }
            else
            {
                lilv_instance_connect_port (instance, i, output.data());
            }
        }

        // pendingSets is then cleared, so the instance starts with no queued parameter messages.
        lilv_instance_activate (instance);
        pendingSets.clear();
    }

    // Deactivates before freeing, mirroring the activation in the constructor.
    ~Instance()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }

    // Copying is disabled because the plug-in's ports point at this object's buffers.
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    bool loaded() const { return instance != nullptr; }

    /** Queues a patch:Set of the parameter with the given ID for the next run. */
    void set (const std::string& id, float value) { pendingSets.emplace_back (id, value); }

    /** Queues a patch:Get without subject (all of the plug-in's parameters). */
    void get() { pendingGet = true; }

    /** Runs one block and returns the parameter values the plug-in announced on
        its output port, by parameter ID. */
    std::map<std::string, float> run()
    {
        // Each run overwrites the previous block's events, so only what was queued since the last
        // run is sent.
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (input.data()), sizeof (input));
        LV2_Atom_Forge_Frame sequence;
        // A frame time unit of 0 means the event times are in audio frames.
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);

        // Each queued set becomes a patch:Set at frame 0, in the order it was queued. For example,
        // `set ("threshold", -40)` sends the property `pluginUri + ":threshold"` with the Float
        // -40.
        for (const auto& [id, value] : pendingSets)
        {
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, urids.map (pluginUri + ":" + id));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, value);
            lv2_atom_forge_pop (&forge, &object);
        }

        // The Get goes after any sets in the same sequence and carries no subject.
        if (pendingGet)
        {
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Get));
            lv2_atom_forge_pop (&forge, &object);
        }

        lv2_atom_forge_pop (&forge, &sequence);
        // Clearing the queue means each queued message is sent in exactly one block.
        pendingSets.clear();
        pendingGet = false;

        // The host hands the output port its capacity, as an empty chunk.
        auto* out = reinterpret_cast<LV2_Atom_Sequence*> (output.data());
        // Rewritten before every run, because the plug-in replaces this header with its Sequence;
        // the size tells it how many bytes it may fill.
        out->atom.type = urids.map (LV2_ATOM__Chunk);
        out->atom.size = static_cast<uint32_t> (sizeof (output) - sizeof (LV2_Atom));

        lilv_instance_run (instance, blockSize);

        std::map<std::string, float> announced;
        const auto patchSet = urids.map (LV2_PATCH__Set);
        const auto propertyKey = urids.map (LV2_PATCH__property);
        const auto valueKey = urids.map (LV2_PATCH__value);
        const auto prefix = pluginUri + ":";

        // If the plug-in left the chunk untouched, it announced nothing and the map stays empty.
        if (out->atom.type != urids.map (LV2_ATOM__Sequence))
            return announced;

        // Only patch:Set objects count; any other event the plug-in writes is skipped.
        LV2_ATOM_SEQUENCE_FOREACH (out, event)
        {
            if (event->body.type != urids.map (LV2_ATOM__Object))
                continue;

            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype != patchSet)
                continue;

            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            // The argument list is key/pointer pairs ending in 0; a key the object lacks leaves
            // its pointer null.
            lv2_atom_object_get (object, propertyKey, &property, valueKey, &value, 0);

            // Sets whose property is not a URID or whose value is not a Float are ignored rather
            // than misread.
            if (property == nullptr || value == nullptr || property->type != urids.map (LV2_ATOM__URID) ||
                value->type != urids.map (LV2_ATOM__Float))
                continue;

            // The prefix is stripped, so `pluginUri + ":mix"` is recorded as "mix". A later Set of
            // the same ID in the block overwrites an earlier one, so the map holds the last value.
            const auto uri = urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
            if (uri.rfind (prefix, 0) == 0)
                announced[uri.substr (prefix.size())] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }

        return announced;
    }

    /** The plug-in's state as a host saves it in a session. */
    LilvState* save()
    {
        // The port-value callback returns nullptr for every port, so the state holds only what the
        // plug-in's state interface saves. There are no directories, hence the POD and PORTABLE
        // flags.
        return lilv_state_new_from_instance (
            world.plugin, instance, &urids.mapFeatureData, nullptr, nullptr, nullptr, nullptr,
            [] (const char*, void*, uint32_t*, uint32_t*) -> const void* { return nullptr; }, nullptr,
            LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, featureList.data());
    }

    // With no set-value callback, only the plug-in's own state is applied; control ports keep what
    // they hold. The feature list lets the plug-in map URIDs while restoring.
    void restore (const LilvState* state) { lilv_state_restore (state, instance, nullptr, nullptr, 0, featureList.data()); }

    // Public so a test can build a preset state with the same map the instance uses.
    UridMap urids;

private:
    World& world;
    int32_t maxBlock = 0;
    std::array<LV2_Options_Option, 2> options{};
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> featureList;
    LilvInstance* instance = nullptr;
    LV2_Atom_Forge forge{};
    std::vector<std::vector<float>> audio;
    std::vector<float> controls;
    // 8-byte alignment suits LV2 atoms, which are laid out on 64-bit boundaries; 64 KiB is the
    // capacity both event buffers offer.
    alignas (8) std::array<uint8_t, 65536> input{};
    alignas (8) std::array<uint8_t, 65536> output{};
    // A vector, not a map, so repeated sets of one ID are all sent, in order.
    std::vector<std::pair<std::string, float>> pendingSets;
    bool pendingGet = false;
};

class Lv2ThroughLilv : public testing::Test
{
protected:
    // A fatal failure here stops the test before its body runs.
    void SetUp() override { ASSERT_NE (world.plugin, nullptr) << "the bundle does not describe " << pluginUri; }

    // Each test gets its own world, so resources loaded by one test (presets) do not carry over to
    // another.
    World world;
};
} // namespace

TEST_F (Lv2ThroughLilv, SidechainInputsAreMarkedAsASidechainGroupOfTheirOwn)
{
    // lv2:isSideChain is built from the core prefix, since no macro for it is used here.
    const auto sideChain = world.uri (LV2_CORE_PREFIX "isSideChain");
    const auto group = world.uri (LV2_PORT_GROUPS__group);
    const auto mainInput = world.value (lilv_plugin_get_uri (world.plugin), LV2_PORT_GROUPS__mainInput);
    ASSERT_FALSE (mainInput.empty());

    // Ports 0 and 1 are the main input, 2 and 3 the sidechain, 4 and 5 the output.
    struct Case
    {
        uint32_t index;
        const char* symbol;
        bool isSideChain;
    };

    // Filled by the first sidechain port; the second must then name the same group.
    std::string sidechainGroup;

    for (const auto& c : { Case{ 0, "audio_in_1", false }, Case{ 1, "audio_in_2", false },
                           Case{ 2, "audio_in_3", true }, Case{ 3, "audio_in_4", true },
                           Case{ 4, "audio_out_1", false }, Case{ 5, "audio_out_2", false } })
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (world.plugin, c.index);
        ASSERT_NE (port, nullptr) << c.symbol;
        EXPECT_STREQ (lilv_node_as_string (lilv_port_get_symbol (world.plugin, port)), c.symbol);
        EXPECT_EQ (lilv_port_has_property (world.plugin, port, sideChain.get()), c.isSideChain) << c.symbol;

        LilvNodes* groups = lilv_port_get_value (world.plugin, port, group.get());
        ASSERT_EQ (lilv_nodes_size (groups), 1u) << c.symbol;
        const std::string portGroup = lilv_node_as_string (lilv_nodes_get_first (groups));
        lilv_nodes_free (groups);

        // The output ports (indices 4 and 5) are only checked for having exactly one group.
        if (c.isSideChain)
        {
            EXPECT_NE (portGroup, mainInput) << c.symbol << " is in the main input group";
            if (sidechainGroup.empty())
                sidechainGroup = portGroup;
            EXPECT_EQ (portGroup, sidechainGroup) << "the sidechain ports are in different groups";
        }
        else if (c.index < 2)
        {
            EXPECT_EQ (portGroup, mainInput) << c.symbol;
        }
    }

    const auto sidechainNode = world.uri (sidechainGroup);
    // The sidechain group must point back at the main input group and carry the name the host
    // shows.
    EXPECT_EQ (world.value (sidechainNode.get(), LV2_PORT_GROUPS__sideChainOf), mainInput);
    EXPECT_EQ (world.value (sidechainNode.get(), LV2_CORE__name), "Sidechain");
}

TEST_F (Lv2ThroughLilv, FactoryPresetsAreTheBundlesOwnEachInAFileWithLabelAndComment)
{
    const char* const names[] = { "Default (Clean)",         "Vocal - FET Punch",
                                  "Vocal - Opto Smooth",     "Bass - Tube Warm",
                                  "Drum Bus - Glue",         "Drums - All-Buttons Crush",
                                  "Parallel - 20:1 Smash",   "Master - Gentle Leveler" };

    const auto presetClass = world.uri (LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related (world.plugin, presetClass.get());
    // lilv_plugin_get_related finds presets whose lv2:appliesTo names this plug-in.
    ASSERT_EQ (lilv_nodes_size (presets), 8u);
    lilv_nodes_free (presets);

    // Both this path and each preset file are made canonical, so a symlinked build directory does
    // not break the prefix check below.
    const auto bundleDir = std::filesystem::canonical (MORVANE_LV2_BUNDLE);
    std::vector<std::string> files;

    for (int i = 0; i < 8; ++i)
    {
        // The URIs that saved sessions refer to.
        const auto preset = world.uri (pluginUri + ":preset" + std::to_string (i + 1));
        SCOPED_TRACE (names[i]);

        // Listed in the manifest with its label and its own file...
        EXPECT_EQ (world.value (preset.get(), rdfs ("label")), names[i]);
        const auto seeAlso = world.value (preset.get(), rdfs ("seeAlso"));
        ASSERT_FALSE (seeAlso.empty());
        // Turns the file URI into a path that must be freed with lilv_free.
        char* path = lilv_file_uri_parse (seeAlso.c_str(), nullptr);
        ASSERT_NE (path, nullptr);
        const auto file = std::filesystem::canonical (path);
        lilv_free (path);
        // `rfind (..., 0) == 0` is a starts-with test; the trailing slash stops a sibling
        // directory with a longer name from matching.
        EXPECT_EQ (std::string (file.string()).rfind (bundleDir.string() + "/", 0), 0u)
            << file << " is not inside the bundle";
        files.push_back (file.string());

        // ...and, once the host loads that file, a comment: the sign by which
        // hosts tell a plug-in's factory presets from the user's own.
        ASSERT_GT (lilv_world_load_resource (world.world, preset.get()), 0);
        // More than 20 characters rules out an empty or placeholder comment.
        EXPECT_GT (world.value (preset.get(), rdfs ("comment")).size(), 20u);

        // A map of its own per preset is enough, since the state is only read for its label.
        UridMap urids;
        LilvState* state = lilv_state_new_from_world (world.world, &urids.mapFeatureData, preset.get());
        ASSERT_NE (state, nullptr);
        EXPECT_STREQ (lilv_state_get_label (state), names[i]);
        lilv_state_free (state);
    }

    // After sorting, std::unique returns end() only when no two entries are equal.
    std::sort (files.begin(), files.end());
    EXPECT_EQ (std::unique (files.begin(), files.end()), files.end()) << "two presets share a file";
}

TEST_F (Lv2ThroughLilv, NamesItsMakerWithARealEmailAddress)
{
    LilvNode* email = lilv_plugin_get_author_email (world.plugin);
    ASSERT_NE (email, nullptr);
    EXPECT_STREQ (lilv_node_as_string (email), "mailto:support@halvex.audio");
    lilv_node_free (email);

    LilvNode* name = lilv_plugin_get_author_name (world.plugin);
    ASSERT_NE (name, nullptr);
    EXPECT_STREQ (lilv_node_as_string (name), "Halvex Audio");
    lilv_node_free (name);
}

// A host that restores a session or a preset sets its own controls from what
// the plug-in announces afterwards; a parameter left unannounced keeps the
// host's stale value, which the host may send back on the next touch.
TEST_F (Lv2ThroughLilv, AStateRestoreAnnouncesEveryParameterOnTheNextRun)
{
    Instance host (world);
    ASSERT_TRUE (host.loaded());
    // A first block with nothing queued, so the sets below arrive on a running instance.
    host.run();

    // The session's values: Clean (the default character), 10:1, -40 dB, and
    // a FET ratio and mix away from their defaults.
    const std::map<std::string, float> saved{
        { "mode", 3.0f }, { "ratio", 10.0f }, { "threshold", -40.0f }, { "fetRatio", 4.0f }, { "mix", 50.0f }
    };
    for (const auto& [id, value] : saved)
        host.set (id, value);
    // The sets are sent on the first of these runs; the second is a plain block with nothing
    // queued, before the save.
    host.run();
    host.run();
    // save() may return null, which the assertion catches; otherwise the state is freed when the
    // test ends.
    std::unique_ptr<LilvState, void (*) (LilvState*)> state (host.save(), lilv_state_free);
    ASSERT_NE (state, nullptr);

    struct Case
    {
        const char* name;
        std::map<std::string, float> before; // what the instance holds when the state comes back
    };

    // An empty `before` selects a freshly made instance; a non-empty one first moves the same
    // instance away from the saved values.
    for (const auto& c : { Case{ "same instance, after other edits",
                                 { { "mode", 0.0f }, { "ratio", 2.0f }, { "threshold", -10.0f }, { "mix", 100.0f } } },
                           Case{ "fresh instance, as when a session is reopened", {} } })
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<Instance> fresh;
        Instance* target = &host;

        if (c.before.empty())
        {
            fresh = std::make_unique<Instance> (world);
            ASSERT_TRUE (fresh->loaded());
            target = fresh.get();
        }

        for (const auto& [id, value] : c.before)
            target->set (id, value);
        target->run();
        target->run();

        // The restore itself sends nothing; the announcements must come in the very next block.
        target->restore (state.get());
        const auto announced = target->run();

        // Every one of the eighteen parameters, changed or not: the host's
        // own view may be anything before the restore.
        EXPECT_EQ (announced.size(), 18u);
        for (const auto& [id, value] : saved)
        {
            ASSERT_EQ (announced.count (id), 1u) << id << " not announced";
            EXPECT_FLOAT_EQ (announced.at (id), value) << id;
        }

        // A further block with nothing queued must announce nothing, so announcements happen once
        // per change.
        for (const auto& [id, value] : target->run())
            ADD_FAILURE() << id << " announced again without a change: " << value;
    }
}

TEST_F (Lv2ThroughLilv, AHostThatAsksWithPatchGetHearsEveryParameter)
{
    Instance host (world);
    ASSERT_TRUE (host.loaded());
    // One change away from the defaults, to show the Get reports current values and not defaults.
    host.set ("threshold", -33.0f);
    host.run();
    host.run();

    host.get();
    const auto announced = host.run();
    EXPECT_EQ (announced.size(), 18u);
    ASSERT_EQ (announced.count ("threshold"), 1u);
    EXPECT_FLOAT_EQ (announced.at ("threshold"), -33.0f);
    ASSERT_EQ (announced.count ("mode"), 1u);
    // 3 is the default character, Clean, which the Get must report unchanged.
    EXPECT_FLOAT_EQ (announced.at ("mode"), 3.0f);
}

TEST_F (Lv2ThroughLilv, AFactoryPresetChosenInTheHostAnnouncesItsValues)
{
    struct Case
    {
        int program;
        std::map<std::string, float> values;
    };

    for (const auto& c : { Case{ 4, { { "mode", 2.0f }, { "threshold", -26.0f }, { "autoGain", 1.0f } } },
                           Case{ 7, { { "mode", 0.0f }, { "fetRatio", 3.0f }, { "mix", 35.0f }, { "input", 12.0f } } },
                           Case{ 1, { { "mode", 3.0f }, { "threshold", -18.0f }, { "mix", 100.0f } } } })
    {
        SCOPED_TRACE ("preset" + std::to_string (c.program));
        const auto preset = world.uri (pluginUri + ":preset" + std::to_string (c.program));
        // The preset's file must be in the world before lilv can build a state from it.
        lilv_world_load_resource (world.world, preset.get());

        Instance host (world);
        ASSERT_TRUE (host.loaded());
        // A mix away from the default, set before the preset is chosen.
        host.set ("mix", 70.0f);
        host.run();
        host.run();

        // Built with the instance's own map, so the URIDs in the state mean the same to the
        // plug-in.
        LilvState* state = lilv_state_new_from_world (world.world, &host.urids.mapFeatureData, preset.get());
        ASSERT_NE (state, nullptr);
        host.restore (state);
        // The state can be freed as soon as the restore returns; it is not used afterwards.
        lilv_state_free (state);

        const auto announced = host.run();
        EXPECT_EQ (announced.size(), 18u);
        for (const auto& [id, value] : c.values)
        {
            ASSERT_EQ (announced.count (id), 1u) << id << " not announced";
            EXPECT_FLOAT_EQ (announced.at (id), value) << id;
        }
    }
}

TEST_F (Lv2ThroughLilv, BypassSetAsAParameterStaysWhileTheEnabledPortRestsAt1)
{
    Instance host (world);
    ASSERT_TRUE (host.loaded());
    host.run();

    host.set ("bypass", 1.0f);
    // The control ports keep their construction defaults through all four blocks. The `at
    // ("bypass")` in the message is evaluated only on failure, when the entry exists.
    for (int block = 0; block < 4; ++block)
    {
        const auto announced = host.run();
        EXPECT_EQ (announced.count ("bypass"), 0u) << "block " << block << ": bypass undone, now "
                                                    << announced.at ("bypass");
    }

    // The saved state holds the bypass the host set, and a session reopened
    // with it restores the state before the first block.
    std::unique_ptr<LilvState, void (*) (LilvState*)> state (host.save(), lilv_state_free);
    // This instance is restored before it has processed any block, as a reopened session does.
    Instance fresh (world);
    fresh.restore (state.get());
    const auto announced = fresh.run();
    ASSERT_EQ (announced.count ("bypass"), 1u);
    EXPECT_EQ (announced.at ("bypass"), 1.0f);
}
