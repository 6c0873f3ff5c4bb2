// The eight skins' looks: the colours of the row cell, the shot block, the board background and its
// motif, and the particles. Skin n of the table "Skin" is theme n; its pictures are drawn from here.
// Cells and blocks must stand out from the board: skin/SkinContrast.h measures each look.
#pragma once

#include <array>
#include <cstdint>

#include "draw/Raster.h"

namespace gen {

enum class Motif { Bands, Candy, Bubbles, Leaves, Grid, Embers, Petals, Stars };

struct SkinTheme {
    const char* key;    // for messages
    uint32_t cell;      // row cell face
    uint32_t cellEdge;  // its rim
    uint32_t block;     // shot block face
    uint32_t blockEdge;
    uint32_t bgTop, bgBottom;  // board background gradient
    uint32_t motif;            // background detail colour
    Motif pattern;
    uint32_t spark;   // trail and impact particles
    uint32_t button;  // the skin's coloured button
};

inline const std::array<SkinTheme, 8>& SkinThemes() {
    static const std::array<SkinTheme, 8> themes = {{
        {"classic", 0xE8ECF6, 0x8C98B8, 0xFFC940, 0xC98A10, 0x25345E, 0x141C36, 0x3A4E86, Motif::Bands,
         0xFFE38A, 0x4E7BEF},
        {"candy", 0xFFC6DE, 0xD97AA6, 0x7BE0C3, 0x2FA88A, 0x5B3A9E, 0x8A2C6E, 0xC77DDB, Motif::Candy,
         0xFFF2A8, 0xFF6FAE},
        {"deepsea", 0x9ED6E6, 0x4C8FA8, 0x5FF2E1, 0x1DA8A0, 0x0A3D5E, 0x031726, 0x3FA6C8, Motif::Bubbles,
         0xA8FFF4, 0x1E88B8},
        {"forest", 0xD9B98A, 0x8A6438, 0xA7E05A, 0x5A9A22, 0x2F6440, 0x142C1C, 0x4E8C58, Motif::Leaves,
         0xE6FF9A, 0x3FA052},
        {"neon", 0x363C62, 0x3AF0FF, 0xFF58B0, 0xB01C72, 0x17123A, 0x07061A, 0x3A2C8C, Motif::Grid, 0x9AF8FF,
         0x8A4DFF},
        {"lava", 0x5E3C34, 0xFF7A2A, 0xFFB23A, 0xC2520E, 0x5A1A0A, 0x1E0704, 0xFF6A1A, Motif::Embers,
         0xFFD36A, 0xE8501C},
        {"sakura", 0xFFE6EE, 0xE58AA8, 0xFF8FB1, 0xC8476E, 0x6B3A5E, 0x3A1A34, 0xB0607F, Motif::Petals,
         0xFFC4D6, 0xF27BA0},
        {"galaxy", 0xBAB5EC, 0x6A5FC8, 0xFFE27A, 0xD09A1A, 0x2A1E62, 0x070518, 0xFFFFFF, Motif::Stars,
         0xFFF3B8, 0x6C4BD8},
    }};
    return themes;
}

}  // namespace gen
