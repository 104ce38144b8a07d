// The process-wide stopwatches of the profiled steps, one per label. Each area starts and stops
// its own around a step, only while that area's profiling switch is on.
#pragma once

#include <cstdint>

#include "base/OcrStopwatch.h"

namespace Velmora::Ocr {

// Enumerator and label of every named stopwatch, in the order they are laid out.
#define VMR_NAMED_STOPWATCHES(X)                                                                  \
    /* decode drive and profile sampling */                                                       \
    X(RunLen, "/RUNLEN") X(LmFi, "/LMFI") X(LmCl, "/LMCL") X(LmRg, "/LMRG")                       \
    /* engine */                                                                                  \
    X(OmSte, "/OMSTE") X(OmDc1R, "/OMDC1R") X(OmDc2R, "/OMDC2R") X(OmFlt, "/OMFLT")               \
    /* Fourier decoder */                                                                         \
    X(OfSr, "/OFSR") X(OfDc, "/OFDC")                                                             \
    /* scan line */                                                                               \
    X(RuTotal, "/RUTOTAL") X(RuFi, "/RUFI") X(RuPf, "/RUPF") X(RuTh, "/RUTH") X(RuDb, "/RUDB")    \
    X(RuCr, "/RUCR")                                                                              \
    /* dot finder */                                                                              \
    X(OxFdPos, "/OXFDPOS") X(OxFdNeg, "/OXFDNEG") X(OxFdStr, "/OXFDSTR")                          \
    /* expiration finder */                                                                       \
    X(OxDtSr, "/OXDTSR") X(OxDtCr, "/OXDTCR") X(OxDtDc, "/OXDTDC") X(OxOSr, "/OXOSR")             \
    X(OxODc, "/OXODC") X(OxSSrDc, "/OXSSRDC")                                                     \
    /* outline finder */                                                                          \
    X(OfOhlPp, "/OFOHLPP") X(OfOhlMe, "/OFOHLME") X(OfOhlTe, "/OFOHLTE")                          \
    /* voucher finder */                                                                          \
    X(OvOSr, "/OVOSR") X(OvODc, "/OVODC") X(OvSSrDc, "/OVSSRDC") X(OvDcAl, "/OVDCAL")             \
    X(OvDcSp, "/OVDCSP") X(OvDcSpS, "/OVDCSP-S") X(OvDcSpP, "/OVDCSP-P") X(OvDcSpM, "/OVDCSP-M")  \
    X(OvDcMa, "/OVDCMA") X(OvDcMt, "/OVDCMT")                                                     \
    /* Fourier features */                                                                        \
    X(OfDcPb, "/OFDCPB") X(OfDFr, "/OFDFR") X(OfDNm, "/OFDNM") X(OfDFv, "/OFDFV")                 \
    X(OfFRot, "/OFFROT") X(OfFBdr, "/OFFBDR") X(OfFFrd, "/OFFFRD") X(OfFNml, "/OFFNML")           \
    X(OfFRst, "/OFFRST") X(OfFHol, "/OFFHOL")                                                     \
    /* matrix-pattern sets */                                                                     \
    X(OmPsBld, "/OMPSBLD") X(OmPsMa, "/OMPSMA")                                                   \
    /* separators and line detection */                                                           \
    X(OsPTrm, "/OSPTRM") X(OsPSrc, "/OSPSRC") X(OsBtc, "/OSBTC") X(OsHyp, "/OSHYP")               \
    X(OsEsrH, "/OSESRH") X(OsEsrV, "/OSESRV")                                                     \
    /* strip scanner and strip utility */                                                         \
    X(Th, "/TH") X(Fi, "/FI") X(Rb, "/RB") X(Tr, "/TR") X(Hyp, "/HYP") X(Prd, "/PRD")             \
    X(OxsSr, "/OXS_SR") X(OxsDc, "/OXS_DC")                                                       \
    /* line finder */                                                                             \
    X(OtlSr, "/OTLSR") X(OtlVp, "/OTLVP")                                                         \
    /* edge tracer */                                                                             \
    X(DseIs, "/DSEIS") X(DseMs, "/DSEMS")

enum class NamedStopwatch : int32_t {
#define VMR_STOPWATCH_ENUM(id, text) id,
    VMR_NAMED_STOPWATCHES(VMR_STOPWATCH_ENUM)
#undef VMR_STOPWATCH_ENUM
    Count
};

inline constexpr int32_t kNamedStopwatchCount = static_cast<int32_t>(NamedStopwatch::Count);

OcrStopwatch& GetNamedStopwatch(NamedStopwatch which);

}  // namespace Velmora::Ocr
