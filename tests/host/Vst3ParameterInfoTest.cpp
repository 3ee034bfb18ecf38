// Reads the built VST3's parameter list the way a VST3 host does, through the
// module's factory and the plug-in's edit controller: what a host's generic
// editor and automation lanes are drawn from.

#include <juce_core/juce_core.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#pragma GCC diagnostic ignored "-Wshadow"
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
using namespace Steinberg;

// Reads the UTF-16 code units of a String128 up to their terminating zero and re-encodes them as
// UTF-8, so titles compare directly with the char literals in the table.
std::string utf8 (const Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)))
        .toStdString();
}

// Holds one reference to a VST3 interface and gives it back with release() when the holder is
// destroyed. Null is allowed, for objects never created.
template <typename Interface>
struct Released
{
    ~Released()
    {
        if (object != nullptr)
            object->release();
    }
    Interface* object = nullptr;
};

/** The plug-in's module loaded as a VST3 host loads it, with its audio
    component and edit controller created, initialised and connected. */
class Vst3Module
{
public:
    // Loads the module step by step: open the shared object, enter it, take its factory, create
    // and initialise the audio component, create its controller from the class ID the component
    // names, then connect the two. The first step that fails writes error and returns, leaving
    // every later member null. The destructor checks each member, so it copes with any such
    // partial state.
    Vst3Module()
    {
        // On Linux the library sits inside the bundle and is named after it. For example, X.vst3
        // holds Contents/x86_64-linux/X.so.
        const auto binary = juce::File (MORVANE_VST3_BUNDLE)
                                .getChildFile ("Contents/x86_64-linux")
                                .getChildFile (juce::File (MORVANE_VST3_BUNDLE).getFileNameWithoutExtension() + ".so");
        // RTLD_NOW binds every symbol while loading, so an unresolved one fails here with
        // dlerror() text rather than later inside a call.
        handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            error = std::string ("cannot open ") + binary.getFullPathName().toStdString() + ": " + dlerror();
            return;
        }

        using EntryFn = bool (*) (void*);
        using FactoryFn = IPluginFactory* (*) ();
        auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory"));

        // ModuleEntry is passed the dlopen handle and must succeed before the factory is used.
        // entered records this, so ModuleExit is called only for a module that was entered.
        if (entry == nullptr || getFactory == nullptr || ! entry (handle))
        {
            error = "the module exports no ModuleEntry/GetPluginFactory, or its entry failed";
            return;
        }
        entered = true;

        factory.object = getFactory();
        if (factory.object == nullptr)
        {
            error = "no plug-in factory";
            return;
        }

        // Asks for an IComponent from a class whose category is the audio-effect category. A class
        // whose getClassInfo fails is skipped.
        for (int32 i = 0; i < factory.object->countClasses(); ++i)
        {
            PClassInfo info;
            if (factory.object->getClassInfo (i, &info) == kResultOk &&
                std::string (info.category) == kVstAudioEffectClass)
                factory.object->createInstance (info.cid, Vst::IComponent::iid,
                                                reinterpret_cast<void**> (&component.object));
        }

        TUID controllerId{};
        // The component is initialised before it is asked for its controller's class ID. The
        // controller is then created from that ID, not found by category.
        if (component.object == nullptr || component.object->initialize (nullptr) != kResultOk ||
            component.object->getControllerClassId (controllerId) != kResultOk)
        {
            error = "no audio component";
            return;
        }

        if (factory.object->createInstance (controllerId, Vst::IEditController::iid,
                                            reinterpret_cast<void**> (&controller.object)) != kResultOk ||
            controller.object->initialize (nullptr) != kResultOk)
        {
            error = "no edit controller";
            return;
        }

        // Each side's IConnectionPoint is taken so the two can send each other messages, as a host
        // does after creating both.
        component.object->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint.object));
        controller.object->queryInterface (Vst::IConnectionPoint::iid,
                                           reinterpret_cast<void**> (&controllerPoint.object));
        if (componentPoint.object == nullptr || controllerPoint.object == nullptr)
        {
            error = "component and controller cannot be connected";
            return;
        }
        // Connected in both directions. The destructor undoes this before either side is
        // terminated.
        componentPoint.object->connect (controllerPoint.object);
        controllerPoint.object->connect (componentPoint.object);
    }

    ~Vst3Module()
    {
        // Disconnects only when both points exist, matching the constructor, which connects only
        // once both were found. The controller is then terminated before the component, the
        // reverse of their creation.
        if (componentPoint.object != nullptr && controllerPoint.object != nullptr)
        {
            controllerPoint.object->disconnect (componentPoint.object);
            componentPoint.object->disconnect (controllerPoint.object);
        }
        if (controller.object != nullptr)
            controller.object->terminate();
        if (component.object != nullptr)
            component.object->terminate();

        componentPoint = {};
        controllerPoint = {};
        controller = {};
        component = {};
        factory = {};

        // ModuleExit is looked up only now and called only when ModuleEntry succeeded. dlclose
        // comes last, after every call into the library.
        if (entered)
            if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                exit();
        if (handle != nullptr)
            dlclose (handle);
    }

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    // Empty only when every step of the constructor succeeded. Tests check it before touching
    // controller.
    std::string error;
    // Public so tests can query parameter information. It stays null when construction stopped
    // early.
    Released<Vst::IEditController> controller;

private:
    void* handle = nullptr;
    bool entered = false;
    Released<IPluginFactory> factory;
    Released<Vst::IComponent> component;
    Released<Vst::IConnectionPoint> componentPoint, controllerPoint;
};
} // namespace

TEST (Vst3ParameterInfo, ChoiceParametersAreListsAndIdsAndOrderAreKept)
{
    Vst3Module module;
    // The message names the step that failed, so a broken bundle shows which stage of loading went
    // wrong.
    ASSERT_TRUE (module.error.empty()) << module.error;
    auto* controller = module.controller.object;

    // One row per parameter in host order. lastText is read only for list parameters.
    struct Expected
    {
        const char* id;
        const char* title;
        int32 listSteps; // the step count of a list; 0 for a parameter that is not one
        const char* lastText = nullptr;
    };

    // In parameter order. IDs are what saved sessions and automation refer to:
    // the wrapper derives them from the parameter IDs and they must not move.
    const Expected expected[] = {
        { "mode", "Mode", 3, "Clean" },
        { "input", "Input", 0 },
        { "threshold", "Threshold", 0 },
        { "fetRatio", "FET Ratio", 4, "ALL" },
        { "ratio", "Ratio", 0 },
        { "peakReduction", "Peak Reduction", 0 },
        { "attack", "Attack", 0 },
        { "release", "Release", 0 },
        { "autoRelease", "Auto Release", 0 },
        { "knee", "Knee", 0 },
        { "mix", "Mix", 0 },
        { "output", "Output", 0 },
        { "autoGain", "Auto Gain", 0 },
        { "scHpf", "SC HPF", 0 },
        { "extSc", "Ext Sidechain", 0 },
        { "scListen", "SC Listen", 0 },
        { "link", "Stereo Link", 0 },
        { "bypass", "Bypass", 0 },
    };

    // The plug-in may report more than 18 parameters. Only the first 18 are checked, by index.
    ASSERT_GE (controller->getParameterCount(), 18);

    for (int32 i = 0; i < 18; ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (e.id);
        Vst::ParameterInfo info{};
        ASSERT_EQ (controller->getParameterInfo (i, info), kResultOk);

        EXPECT_EQ (utf8 (info.title), e.title);
        // The expected ID is the juce String hash of the parameter ID with the sign bit cleared, a
        // value in 0..0x7fffffff. Renaming the parameter ID changes it.
        EXPECT_EQ (info.id, static_cast<Vst::ParamID> (juce::String (e.id).hashCode() & 0x7fffffff));
        // The list flag must be set exactly for rows with a step count, and every parameter
        // checked must be automatable.
        EXPECT_EQ ((info.flags & Vst::ParameterInfo::kIsList) != 0, e.listSteps > 0);
        EXPECT_NE (info.flags & Vst::ParameterInfo::kCanAutomate, 0);
        if (e.listSteps > 0)
        {
            // A VST3 stepCount is the number of choices minus one: mode's 3 steps are four
            // choices, and fetRatio's 4 are five.
            EXPECT_EQ (info.stepCount, e.listSteps);

            // A list shows the parameter's texts, one per step.
            Vst::String128 text{};
            // Normalised 1.0 selects the last choice, so its text is the list's final entry.
            ASSERT_EQ (controller->getParamStringByValue (info.id, 1.0, text), kResultOk);
            EXPECT_EQ (utf8 (text), e.lastText);
        }
    }
}
