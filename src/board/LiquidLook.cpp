/*
 * Translates a liquid material's named parameters into a LiquidLook. Each parameter is tested
 * before it is read, so an unwritten one falls back to a default or to another value.
 */
#include "board/LiquidLook.h"

#include <algorithm>

namespace decant::board {

engine::LiquidLook LiquidLookOf(const engine::Material& m) {
    engine::LiquidLook look;
    look.fill = m.HasFloat("_FillAmount") ? m.GetFloat("_FillAmount") : 0;
    const char* names[4] = {"_C1", "_C2", "_C3", "_C4"};
    for (int i = 0; i < 4; ++i)
        if (m.HasColor(names[i])) look.layer[i] = m.GetColor(names[i]);
    // Must follow the layer loop: without "_Tc" the surface takes the colour just settled for
    // layer[3].
    look.surface = m.HasColor("_Tc") ? m.GetColor("_Tc") : look.layer[3];
    // An integer "_splash" wins and must be exactly 1; the float is consulted only when no integer
    // exists.
    look.empty = m.HasInt("_splash") ? m.GetInt("_splash") == 1
                                     : m.HasFloat("_splash") && m.GetFloat("_splash") >= 0.5f;
    // The names run backwards: bounds[0] comes from "_FA_3" and bounds[2] from "_FA_1".
    const char* bounds[3] = {"_FA_3", "_FA_2", "_FA_1"};
    for (int i = 0; i < 3; ++i)
        if (m.HasFloat(bounds[i])) look.bounds[i] = m.GetFloat(bounds[i]);
    if (m.HasFloat("_elipse_size")) look.ellipseSize = m.GetFloat("_elipse_size");
    if (m.HasFloat("_elipse_height")) look.ellipseHeight = m.GetFloat("_elipse_height");
    look.flowing = m.HasInt("_Mover") && m.GetInt("_Mover") == 1;
    if (m.HasFloat("_SARM") && m.GetFloat("_SARM") > 0) look.tiltScale = m.GetFloat("_SARM");
    if (m.HasInt("_symbols") && m.GetInt("_symbols") == 1) {
        const char* symbols[4] = {"_S1", "_S2", "_S3", "_S4"};
        // Symbols are held to 0..16, so 20 becomes 16 and -1 becomes 0.
        for (int i = 0; i < 4; ++i)
            look.symbol[i] = m.HasInt(symbols[i]) ? std::clamp(m.GetInt(symbols[i]), 0, 16) : 0;
    }
    return look;
}

}  // namespace decant::board
