// The scanner exports of Mirelda, looked up by name as a host does.
#pragma once

#include <cstdint>

#include "api/ApiLoader.h"

namespace vmrtest {

// Resolves the scanner exports into typed pointers as an instance is constructed. Each initialiser
// goes through MireldaExport, which loads the library on first use and shares it afterwards. A
// missing export fails the test without stopping it and leaves that pointer null, so check before
// calling.
struct ScannerExports {
    using CodeFn = int32_t(VMR_CALL*)(void);
    using OpenFn = int32_t(VMR_CALL*)(const char*);
    using CloseFn = void(VMR_CALL*)(void);
    using DecodeFn = int32_t(VMR_CALL*)(char*, int32_t, const char*);

    OpenFn open = MireldaExport<OpenFn>("VmrOcr_OpenCommPort");
    CloseFn close = MireldaExport<CloseFn>("VmrOcr_CloseCommPort");
    CodeFn isClosed = MireldaExport<CodeFn>("VmrOcr_IsClosedCommPort");
    CodeFn beep = MireldaExport<CodeFn>("VmrOcr_BeepGoodBuzzer");
    DecodeFn xenon = MireldaExport<DecodeFn>("VmrOcr_DecodeWithXenon1900");
    DecodeFn it4600 = MireldaExport<DecodeFn>("VmrOcr_DecodeWithIt4600");
    DecodeFn decode = MireldaExport<DecodeFn>("VmrOcrDecode");
    CodeFn errorCode = MireldaExport<CodeFn>("VmrOcrErrorCode");
};

}  // namespace vmrtest
