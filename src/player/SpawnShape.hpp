#pragma once
// The area a spawner places things in: a rectangle or a circle around itself.

enum class SpawnShape { Rectangle = 0, Circle = 1 };
