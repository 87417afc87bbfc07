#pragma once

// The one space of parameter ids. Program parameters count up from 0.

inline constexpr int kMaxProgramParams = 3000;

/// Options of the user, kept in the settings store.
inline constexpr int kFirstPersistentParam = 9000;
/// Options that are never stored.
inline constexpr int kFirstTransientParam = 9100;
/// Of each of these two kinds.
inline constexpr int kMaxOptionParams = 100;

// Ids from here on are no parameters.
inline constexpr int kNoParamTag = 9999;
inline constexpr int kUndoTag = 10001;
inline constexpr int kRedoTag = 10002;
inline constexpr int kUndoGroupBegin = 10003;
inline constexpr int kUndoGroupEnd = 10004;

/// Ends a list, and answers for a parameter that a product does not have.
inline constexpr int kNoParam = -1;

enum class EParamKind { Program, Persistent, Transient, Invalid };

struct ParamValue {
    int id = kNoParam;
    float value = 0.0f;
};
