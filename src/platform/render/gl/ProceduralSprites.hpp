#pragma once
// Interface sprites drawn in code, so that no picture file is needed to run. A sprite's name
// picks its shape by the words it is made of ("HealthBar_Fill" is health, bar, fill; case and
// a plural s do not matter), first match wins:
//
//   white, solid, pixel           a plain white square
//   bar, fill, slider, track, panel, background, bg   a rounded box (nine-slice)
//   frame, border, outline        a rounded outline (nine-slice)
//   lock                          a padlock
//   ring, joystick, pad           a ring
//   circle, disc, dot, knob, handle, thumb   a filled disc
//   soft, glow, smoke, particle, spark, blob  a soft round spot (particles)
//   flash, muzzle, burst          a star burst
//   fire, shoot, attack           a filled disc (the fire button)
//   star                          a five-pointed star
//   health, medkit, cross, plus   a plus sign
//   crosshair, reticle, aim       a crosshair
//   scope, vignette               a dark frame with a clear round centre
//   pause                         two bars
//   play, arrow, next, right      a triangle pointing right; back, left point left
//   grenade                       a grenade
//   coin                          a coin
//   bullet, ammo                  a cartridge
//   gear, settings, options       a gear wheel
//   tick, check                   a check mark
//   close, cancel                 an x
//   anything else (button, box ...)  a rounded box (nine-slice)
//
// Colours come from the image that shows the sprite, so every sprite is white with coverage in
// its alpha.
#include <string>
#include <string_view>

#include "platform/render/gl/Image.hpp"

namespace sv::gl {

struct SpriteImage {
    Image image;  // RGBA
    // Nine-slice borders in pixels: left, bottom, right, top. Zero for sprites that scale whole.
    float border[4] = {0, 0, 0, 0};
    std::string shape;  // the recipe that drew it, for logs and tests
};

SpriteImage MakeSprite(std::string_view name);

}  // namespace sv::gl
