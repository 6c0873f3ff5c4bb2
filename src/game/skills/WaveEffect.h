// The full-screen wave distortion that a cleared green row switches on for a while: every horizontal
// strip of the picture is pushed sideways by aim × sin(2π × frequency × y / height + speed × time). It is
// plain data plus the running time; the renderer draws the frame through it (Renderer::DrawWave). The
// two looks a green row chooses between, the wave and the slower, wider swing, are scene values.
#pragma once

namespace GameClient {

struct WaveParams {
    float aim = 0;        // sideways push, pixels of the 1080-wide reference screen
    float frequency = 0;  // waves per screen height
    float speed = 0;      // radians per second
};

// The scene's two settings of the wave effect, as the board's scene carries them.
struct WaveSceneValues {
    float waveAim = 14, waveFrequency = 2.5f, waveSpeed = 6;
    float swinAim = 40, swinFrequency = 0.4f, swinSpeed = 2.5f;

    WaveParams Wave() const { return {waveAim, waveFrequency, waveSpeed}; }
    WaveParams Swing() const { return {swinAim, swinFrequency, swinSpeed}; }
};

class WaveEffect {
  public:
    static constexpr float kReferenceWidth = 1080;

    float _aim = 0;
    float _frequency = 0;
    float _speed = 0;

    bool Enabled() const { return enabled_; }
    // Switching on starts the motion from the undistorted phase.
    void Enable();
    void Disable() { enabled_ = false; }
    void Set(const WaveParams& params);
    // Advances the motion while switched on.
    void Update(float dt);

    // Sideways push in pixels of an output `outputWidth` pixels wide (0 while off).
    float AmplitudeFor(int outputWidth) const;
    // Phase in radians: speed × time switched on.
    float Phase() const { return _speed * time_; }
    float Time() const { return time_; }

  private:
    bool enabled_ = false;
    float time_ = 0;
};

}  // namespace GameClient
