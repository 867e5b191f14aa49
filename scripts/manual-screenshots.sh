#!/usr/bin/env bash
# Remakes the manual's pictures from an existing build: runs the form tests
# that take pictures (offscreen, on the sample records) and copies the ones
# the manual shows into resources/Resource/Manual/images/, at most 900 px wide.
# Usage: bash scripts/manual-screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
images=resources/Resource/Manual/images
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

tests=(app_tst_manualscreenshots collection_tst_formvorelcollection exchange_tst_formvorelmainreport
       exchange_tst_formvorelstatistics online_tst_resultsviews cloudsync_tst_syncdialog)
for test in "${tests[@]}"; do
  if [ ! -x "$build/bin/$test" ]; then
    echo "$build/bin/$test is missing: build first" >&2
    exit 1
  fi
done
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
(cd "$build" && VORELIA_SCREENSHOT_DIR="$shots" VORELIA_SCREENSHOTS="$shots" ctest --output-on-failure -R "$regex")

# Picture a test writes -> name in the manual.
declare -A names=(
  [home.png]=home.png
  [main-window.png]=main-window.png
  [settings.png]=settings.png
  [manage-database.png]=manage-database.png
  [collection-view-0.png]=collection-view-0.png
  [collection-view-1.png]=collection-view-1.png
  [collection-view-2.png]=collection-view-2.png
  [collection-view-3.png]=collection-view-3.png
  [report-preview.png]=report-preview.png
  [statistics-bars.png]=statistics-bars.png
  [statistics-table.png]=statistics-table.png
  [online-cards-details.png]=online-cards-details.png
  [online-cards-pictures.png]=online-cards-pictures.png
  [sync-frmVorelSynchroDataWithCloud-tsDatabase.png]=sync-options.png
  [sync-frmVorelSynchroDataWithCloud-tsResult.png]=sync-result.png
  [sync-frmVorelSynchroDataWithCloudManage-tsDatabase.png]=sync-manage.png
)
mkdir -p "$images"
for shot in "${!names[@]}"; do
  if [ ! -f "$shots/$shot" ]; then
    echo "no test made $shot" >&2
    exit 1
  fi
  convert "$shots/$shot" -resize '900x>' -strip -colors 256 -define png:compression-level=9 "PNG8:$images/${names[$shot]}"
done
echo "pictures written to $images"
