// The specimen zones of ICAO Doc 9303 (Utopia, Anna Maria Eriksson) in the three layouts.
#pragma once

namespace mrztest {

inline const char* const kTd3[] = {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                   "L898902C36UTO7408122F1204159ZE184226B<<<<<10"};
inline const char* const kTd1[] = {"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                                   "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"};
inline const char* const kTd2[] = {"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<",
                                   "D231458907UTO7408122F1204159<<<<<<<6"};

} // namespace mrztest
