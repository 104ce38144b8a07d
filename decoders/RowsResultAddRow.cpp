// The rows result takes a decoder's row here, where the decoder interface is known.
#include "decoders/Decoder.h"
#include "settings/OcrRowsResult.h"

namespace Velmora::Menu {

/*
 * OcrRowsResult::AddRow (decoder, key): records the row the decoder has just read: its answer
 * text (GetData with GetDataLength), its corners, and each character's quad and flag. Refuses as
 * the row form does.
 */
int32_t OcrRowsResult::AddRow(const Ocr::OcrDecoder& decoder, int32_t key)
{
    Ocr::Quad quads[kMaxChars];
    uint8_t flags[kMaxChars];
    Row row;
    row.text = decoder.GetData();
    row.length = decoder.GetDataLength();
    if (row.text == nullptr)
        return 1;
    decoder.GetTopLeft(row.corners[0]);
    decoder.GetTopRight(row.corners[1]);
    decoder.GetBottomRight(row.corners[2]);
    decoder.GetBottomLeft(row.corners[3]);
    int32_t count = decoder.GetCharCount();
    count = count < 0 ? 0 : count > kMaxChars ? kMaxChars : count;
    for (int32_t i = 0; i < count; ++i) {
        quads[i] = decoder.GetCharQuad(i);
        flags[i] = decoder.GetCharFlag(i);
    }
    row.charCount = count;
    row.charQuads = quads;
    row.charFlags = flags;
    return AddRow(row, key);
}

} // namespace Velmora::Menu
