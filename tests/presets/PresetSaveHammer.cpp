// Saves one preset name over and over, as a second plug-in instance in another host
// would. The concurrency test runs two of these at once on the same folder.
//
//   preset_save_hammer <folder> <writer letter> <rounds>
//
// Each saved preset says who wrote it and in which round, and carries a large extra
// made of the writer's letter, so a reader can tell a complete file from a mix.
#include "presets/PresetStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main (int argc, char** argv)
{
    if (argc != 4 || std::strlen (argv[2]) != 1)
    {
        std::fprintf (stderr, "usage: preset_save_hammer <folder> <writer letter> <rounds>\n");
        return 2;
    }

    const halvex::presets::Store store ("Qb2x", { argv[1] });
    const char letter = argv[2][0];
    const int rounds = std::atoi (argv[3]);

    for (int round = 0; round < rounds; ++round)
    {
        halvex::presets::Preset preset;
        preset.product = "Qb2x";
        preset.name = "Contended";
        preset.parameters = { { "writer", static_cast<float> (letter) },
                              { "round", static_cast<float> (round) } };
        preset.extras = { { "body",
                            std::string (static_cast<size_t> (150000 + (round % 5) * 40000), letter) },
                          { "stamp", std::string (1, letter) + ":" + std::to_string (round) } };

        const auto result = store.save (preset, true);

        if (result.failed())
        {
            std::fprintf (stderr, "round %d: %s\n", round, result.message.c_str());
            return 1;
        }
    }

    return 0;
}
