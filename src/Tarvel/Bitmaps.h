#pragma once

/// The product's images by resource number. The build reads this table and embeds resources/images/<name>.png
/// for each row; resources/draw.py draws them. Frames and states are stacked from the top.
enum class Bitmap : long {
    // The panel
    Background = 272,
    PanelLayer = 271,
    Emblem = 128,
    BackTitle = 281,

    // The top bar
    Bypass = 264,
    UndoOn = 259,
    UndoOff = 260,
    RedoOn = 256,
    RedoOff = 257,
    PreviousProgram = 275,
    NextProgram = 276,
    PresetList = 277,
    ABSwitch = 262,
    CopyAToB = 261,
    CopyBToA = 263,

    // Dynamics
    Dynamics = 207,
    TempoSync = 258,
    SpeedOn = 226,
    SpeedOff = 230,
    DepthOn = 228,
    DepthOff = 227,
    ShapeOn = 229,
    ShapeOff = 236,

    // Output
    LevelMeter = 220,
    AutoLevel = 205,
    Mono = 212,
    Phase = 237,
    SoloLeft = 265,
    SoloRight = 266,
    BalanceHandle = 252,
    BalancePosition = 274,

    // The widening stages
    Resolution = 217,
    IidInvert = 209,
    IidEnable = 208,
    Acuity = 270,
    ItdFill = 238,
    ItdEnable = 210,
    Link = 211,
    LinearWidth = 202,
    Analysis = 204,

    // Textures of the fan
    Spot = 224,
    RoundHandle = 267,
    ArrowHandle = 268,
    LineProfile = 269,

    // The read-out
    ReadoutNames = 241,
    ReadoutBands = 240,
    ReadoutShape = 242,
    ReadoutFrequency = 243,
    ReadoutOnOff = 244,
    ReadoutBalance = 245,
    ReadoutPercent = 239,
    ReadoutPhase = 246,
    ReadoutLinearWidth = 273,
    ReadoutPeak = 280,
};

constexpr long ResourceId(Bitmap bitmap) {
    return static_cast<long>(bitmap);
}
