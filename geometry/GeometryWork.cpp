/*
 * Holds the single instance of the shared geometry work data.
 */
#include "geometry/GeometryWork.h"

namespace Velmora::Ocr {

// constinit rejects at compile time any member initialiser needing run-time code.
constinit GeometryWork g_geometryWork{};

}  // namespace Velmora::Ocr
