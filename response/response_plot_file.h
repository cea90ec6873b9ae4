#pragma once
// The comparison figure written to a picture file, without a window: PNG, SVG or PDF by the
// file name's extension.  The companion's `plot` and the comparison window's save both write
// here; where no Qt application runs yet, one is started on the offscreen platform (unless
// QT_QPA_PLATFORM names another), so this works over ssh and in batch.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "response/compared_curve.h"

namespace veskarin {

enum PictureKind { PICTURE_PNG, PICTURE_SVG, PICTURE_PDF };

// The kind the extension of path names (.png, .svg, .pdf, any case); none for another.
std::optional<PictureKind> PictureKindOfPath(std::string_view path);

// Draws the figure at width x height (pixels; points for PDF) into the file at path.  Empty
// on success, else the operator's message.
std::string WriteComparisonPicture(const std::string& path,
                                   const std::vector<ComparedCurve>& curves,
                                   const ComparisonView& view, int width, int height);

}  // namespace veskarin
