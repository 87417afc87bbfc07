#pragma once

/// How an effect tells its editor of changes. Calls come from any thread, the audio thread included. The
/// effect may hold its quality lock, so never wait for that one here. Off the window's thread an editor only
/// leaves itself a mark.
class EffectObserver {
public:
    /// While true, the editor gives the effect its idle time and the worker thread does not.
    virtual bool IsShowing() const = 0;

    /// Before the value is stored and the product reacts: an editor notes which parameter a gesture touches.
    virtual void OnParameterTouched(int id) = 0;
    /// After the product has reacted. `value` is the parameter's value now, `previous` the one before the
    /// call.
    virtual void OnParameterSet(int id, float value, float previous) = 0;
    /// Everything that shows the effect's state is to be refreshed.
    virtual void OnUiStale() = 0;

    virtual void OnUndoStateChanged() = 0;
    virtual void OnProgramNameChanged() = 0;
    virtual void OnQualityStateChanged() = 0;

    /// The effect is about to replace objects that views may read. False when the views cannot go now
    /// (another thread, a gesture, an opening window); the effect then asks again at its next idle.
    virtual bool ReleaseViews() = 0;
    /// Follows every `ReleaseViews` that answered true.
    virtual void RestoreViews() = 0;

protected:
    ~EffectObserver() = default;
};
