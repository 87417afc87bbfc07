#pragma once

#include <string>
#include <vector>

class AudioSource;

/// What `render` and `play` have in common. An empty text is an option that was not given.
struct Options {
    std::string format;   ///< a stem name
    int blockFrames = 0;  ///< 0 when not given
    std::string loadPath;
    std::vector<std::string> assignments;  ///< KEY=VALUE
    std::string savePath;
};

// Each of these throws a Failure when it cannot do its work.

/// Prints the effect types and the starting settings.
void List();

/// Puts the whole of `source` through the plug-in into a sound file.
void Render(AudioSource& source, const std::string& outPath, const Options& options);

/// Loops `source` through the plug-in with its editor open, until the user ends it.
void Play(AudioSource& source, const Options& options);
