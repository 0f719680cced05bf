// What a surface of the warrior is made of. Each material has its own patch of the painted
// textures; a mesh vertex names its material and a place (s, t) in [0, 1] x [0, 1] on that patch.
#pragma once

enum Material {
    kSteel,        // helmet, cuirass, pauldrons, knee and elbow guards
    kDarkSteel,    // gauntlets, gorget, nasal guard, shield rim
    kFace,         // the face under the helmet, painted with its features
    kSkin,         // neck
    kTunic,        // red cloth of the tunic and skirt
    kMail,         // chain mail sleeves
    kLeather,      // belt and bracers
    kGold,         // buckle, crossguard, pommel, shield boss
    kTrousers,     // dark cloth of the legs
    kBoot,         // boots
    kBlade,        // polished blade
    kGrip,         // leather-wrapped grip
    kPlume,        // crest of the helmet
    kShieldFront,  // the painted face of the shield
    kShieldWood,   // the back of the shield
    kMaterialCount
};
