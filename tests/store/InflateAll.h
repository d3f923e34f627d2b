#pragma once
// zlib's own inflate of a whole packed file, independent of the reader under test: as a zlib
// stream, and as the raw deflate inside its 2-byte header and 4-byte checksum (the way a gzip
// or zip reader inflates it, without the zlib wrapper).
#include <QByteArray>

#include <zlib.h>

namespace nktest {

// The inflated bytes; empty unless the stream ends, checksum included, at the file's last byte.
inline QByteArray InflateWith(const QByteArray& packed, int windowBits) {
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) return {};
  QByteArray out;
  char buf[65536];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
  z.avail_in = static_cast<uInt>(packed.size());
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, int(sizeof buf - z.avail_out));
  } while (rc == Z_OK);
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole ? out : QByteArray();
}

inline QByteArray InflateAll(const QByteArray& packed) { return InflateWith(packed, MAX_WBITS); }

// The deflate data alone; empty unless it ends right before the 4 checksum bytes.
inline QByteArray InflateRaw(const QByteArray& packed) {
  if (packed.size() < 6) return {};
  return InflateWith(packed.mid(2, packed.size() - 6), -MAX_WBITS);
}

}  // namespace nktest
