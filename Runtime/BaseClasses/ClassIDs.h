#pragma once
// The native class IDs: the one place a class ID is written as a number. The
// values are those of the serialized file format and must never change; a
// class the player does not build yet has its row here so that code naming it
// (a loaded file's class, a component requirement) uses the same value.
//
// Test classes take IDs from the test range at the end, above every engine
// class and still inside the player's registry.

enum NativeClassID : int
{
    kObjectClassID = 0,
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kLevelGameManagerClassID = 3,
    kTransformClassID = 4,
    kTimeManagerClassID = 5,
    kGlobalGameManagerClassID = 6,
    kBehaviourClassID = 8,
    kGameManagerClassID = 9,
    kEditorExtensionClassID = 18,
    kCameraClassID = 20,
    kMaterialClassID = 21,
    kMeshRendererClassID = 23,
    kRendererClassID = 25,
    kTextureClassID = 27,
    kTexture2DClassID = 28,
    kMeshFilterClassID = 33,
    kMeshClassID = 43,
    kQualitySettingsClassID = 47,
    kShaderClassID = 48,
    kNotificationManagerClassID = 52,
    kRigidbodyClassID = 54,
    kPhysicsManagerClassID = 55,
    kColliderClassID = 56,
    kTagManagerClassID = 78,
    kScriptMapperClassID = 94,
    kDelayedCallManagerClassID = 98,
    kRenderSettingsClassID = 104,
    kMonoBehaviourClassID = 114,
    kMonoScriptClassID = 115,
    kFontClassID = 128,
    kPlayerSettingsClassID = 129,
    kNamedObjectClassID = 130,
    kCapsuleColliderClassID = 136,
    kBuildSettingsClassID = 141,
    kAssetBundleClassID = 142,
    kResourceManagerClassID = 147,
    kPreloadDataClassID = 150,
    // Objects whose class the reading player does not know.
    kUnregisteredClassID = 156,
    kLightmapSettingsClassID = 157,

    // Classes defined by tests and benchmarks: kFirstTestClassID + n.
    kFirstTestClassID = 200,
};
