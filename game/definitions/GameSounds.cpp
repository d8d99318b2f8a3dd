/*
 * Keeps the game's sound ids in one function-local static vector, built on the first call. Callers
 * get a reference to that vector, in the order written here.
 */
#include "game/definitions/GameSounds.h"

const std::vector<std::string>& GameSoundIds()
{
    // Each id is a name, then true or false, then gameBGM or SFX, each part followed by an
    // underscore. A new sound must use this exact spelling to match its audio folder.
    static const std::vector<std::string> ids = {
        // Music.
        "BGM1_true_gameBGM_", "Ambient2_true_gameBGM_", "Ambient3_true_gameBGM_", "winbgm_true_gameBGM_",
        // The menus, the transition's doors and the cutscenes.
        "Click9_false_SFX_", "Click1_false_SFX_", "Slam_false_SFX_", "Sliding_false_SFX_", "SlidingReverse_false_SFX_",
        "BrushStroke_false_SFX_", "typing_false_SFX_", "screaming_false_SFX_",
        // The squad and its weapons.
        "Damage_false_SFX_", "DoorKick_false_SFX_", "EmptyGun_false_SFX_", "MedKit_false_SFX_",
        "PistolReload_false_SFX_", "Pistol_false_SFX_", "PlayerDie_false_SFX_", "ReloadRifle_false_SFX_",
        "Rifle_false_SFX_", "Throw_false_SFX_", "Explosion_false_SFX_", "Fire_true_SFX_", "MolotovBurst_false_SFX_",
        // The zombies.
        "Acid_true_SFX_", "ChargerAlert_false_SFX_", "ChargerDeath_false_SFX_", "ChargerNearby_true_SFX_",
        "ChargerScream_false_SFX_", "footsteps_false_SFX_", "SpitterAlert_false_SFX_", "SpitterNearby_true_SFX_",
        "SpitterScream_false_SFX_", "ZombieGrunt_false_SFX_", "ZombieSplat_false_SFX_"};
    return ids;
}
