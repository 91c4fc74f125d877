#pragma once
// A respawn point for the player in scenes where death does not end the match: while the
// player is dead it shows a countdown, waits, optionally waits for a key, then restores full
// health and puts the player back at a random point of its circle or rectangle.
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/input/KeyCode.hpp"
#include "platform/math/Math.hpp"
#include "player/SpawnShape.hpp"

class IHealth;
namespace sv {
class AudioSource;
class Text;
}  // namespace sv

class SpawnManager : public sv::Component {
  public:
    SpawnShape shape = SpawnShape::Rectangle;
    sv::Ref<sv::Transform> player;
    sv::Vector3 rotation{0};  // degrees, the player's orientation after a respawn
    float radius = 1;
    float lenght = 1;  // along the world z axis
    float weight = 1;  // along the world x axis
    float time = 0;    // seconds before the respawn can happen
    bool autoSpawn = false;
    sv::KeyCode spawnKey = sv::KeyCode::R;
    sv::AudioClipPtr sound;
    sv::Ref<sv::SceneObject> panel;
    sv::Ref<sv::Text> message;
    sv::Ref<IHealth> health;               // found on player at start
    sv::Ref<sv::AudioSource> audioSource;  // found on this object at start
    float displayTime = 0;
    bool isCalled = false, doSpawn = false;

    SpawnShape Shape() const { return shape; }
    void SetShape(SpawnShape v) { shape = v; }
    const sv::Vector3& Rotation() const { return rotation; }
    void SetRotation(const sv::Vector3& v) { rotation = v; }
    float Radius() const { return radius; }
    void SetRadius(float v) { radius = v; }
    float Lenght() const { return lenght; }
    void SetLenght(float v) { lenght = v; }
    float Weight() const { return weight; }
    void SetWeight(float v) { weight = v; }
    float SpawnTime() const { return time; }
    void SetSpawnTime(float v) { time = v; }
    bool AutoSpawn() const { return autoSpawn; }
    void SetAutoSpawn(bool v) { autoSpawn = v; }
    sv::KeyCode SpawnKey() const { return spawnKey; }
    void SetSpawnKey(sv::KeyCode v) { spawnKey = v; }
    const sv::AudioClipPtr& Sound() const { return sound; }
    void SetSound(sv::AudioClipPtr v) { sound = std::move(v); }
    sv::Text* Message() const { return message.get(); }
    void SetMessage(sv::Text* v) { message = v; }
    IHealth* Health() const { return health.get(); }
    void SetHealth(IHealth* v) { health = v; }
    sv::AudioSource* AudioSource() const { return audioSource.get(); }
    void SetAudioSource(sv::AudioSource* v) { audioSource = v; }

    // Starts the respawn routine.
    virtual void Spawn(float seconds);
    virtual sv::Routine SpawnHandler(float seconds);

    void OnStart() override;
    void OnFrame() override;
    void OnDisabled() override;

  protected:
    // Where the player reappears: a random point of the area, at the manager's height.
    sv::Vector3 SpawnPoint() const;
    // The routine is over (or never ran): ready for the next death.
    void ResetCountdown();

  private:
    sv::RoutineHandle routine_;
};
