#!/usr/bin/env bash
# Rewrites the golden images on purpose: builds, then runs every golden-image
# test with OVANA_REWRITE_GOLDENS=1, which writes its frames over the PNG files
# under Tests/. Look at each changed image before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVANA_BUILD_DIR:-$root/build}
"$root/tools/build.sh"
OVANA_REWRITE_GOLDENS=1 LP_NUM_THREADS=1 "$build/Tests/Runtime/GfxDevice/GfxDeviceGLES20GoldenTests"
OVANA_REWRITE_GOLDENS=1 LP_NUM_THREADS=1 "$build/Tests/Runtime/GfxDevice/GfxDeviceGLESGoldenTests"
OVANA_REWRITE_GOLDENS=1 "$build/Tests/Runtime/Graphics/GraphicsGoldenTests"
OVANA_REWRITE_GOLDENS=1 LP_NUM_THREADS=1 "$build/Tests/Runtime/Graphics/Texture/TextureGoldenTests"
OVANA_REWRITE_GOLDENS=1 LP_NUM_THREADS=1 "$build/Tests/Runtime/Shaders/Asset/MaterialGoldenTests"
OVANA_REWRITE_GOLDENS=1 LP_NUM_THREADS=1 "$build/Tests/Runtime/IMGUI/GUIGoldenTests"
# Runs the demo level with one and with four rasteriser threads itself.
OVANA_REWRITE_GOLDENS=1 "$build/Tests/Runtime/Filters/FiltersGoldenTests"
OVANA_REWRITE_GOLDENS=1 bash "$root/Tests/Classes/player-golden-frame.sh" "$build/Classes/ovana-player" "$build/DemoData/Data"
OVANA_REWRITE_GOLDENS=1 bash "$root/Tests/Classes/player-particles.sh" "$build/Classes/ovana-player" \
  "$build/DataTools/DataBuilder/ovana-databuilder" "$build/DemoData/Data" "$build/Tests/Classes/PlayerTestScripts.dll"
OVANA_REWRITE_GOLDENS=1 bash "$root/Tests/Classes/player-surface.sh" "$build/Classes/ovana-player" \
  "$build/DataTools/DataBuilder/ovana-databuilder" "$build/DemoData/Data" "$build/Tests/Classes/AppShellScripts.dll"
git -C "$root" status --short -- Tests
