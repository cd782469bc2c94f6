/*
 * Publishes the fields of two test classes as properties through small accessor lambdas, then
 * fills and compares objects through those published lists alone. FillNonDefault writes by the
 * same property list that DifferingProperties reads, so a new property of a kind handled here
 * needs no change in either. DifferingTrees runs that comparison down two component trees in step.
 * The other helpers make input for stream readers: a large project built in memory, and raw bytes
 * composed or altered directly.
 */
#include "stream_fixtures.h"

#include <cstring>
#include <functional>
#include <zlib.h>

KIVO_IMPLEMENT_CLASS(TTestStyle, TKivoPersistent::StaticClass(), KIVO_FACTORY(TTestStyle)) {
  using T = TTestStyle;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Weight"), TypeInfoInteger(), [](const T &o) { return o.Weight; },
                                 [](T &o, std::int64_t v) { o.Weight = static_cast<int>(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Family"), [](const T &o) { return o.Family; }, [](T &o, const QString &v) { o.Family = v; }));
}

KIVO_IMPLEMENT_CLASS(TTestGadget, TKivoControl::StaticClass(), KIVO_FACTORY(TTestGadget)) {
  using T = TTestGadget;
  // The position of a name is its ordinal or bit number: tmTwo is 1, and toC is bit 2, so a set
  // holding only toC reads as 4.
  static const TKivoTypeInfo *mode = MakeEnumType(QStringLiteral("TTestMode"), {"tmOne", "tmTwo", "tmThree"});
  static const TKivoTypeInfo *options = MakeSetType(QStringLiteral("TTestOptions"), {"toA", "toB", "toC", "toD"});
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Count"), TypeInfoInteger(), [](const T &o) { return o.Count; },
                                 [](T &o, std::int64_t v) { o.Count = v; }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Mode"), mode, [](const T &o) { return o.Mode; },
                                 [](T &o, std::int64_t v) { o.Mode = static_cast<int>(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Flag"), TypeInfoBoolean(), [](const T &o) { return o.Flag; },
                                 [](T &o, std::int64_t v) { o.Flag = v != 0; }));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("Ratio"), [](const T &o) { return o.Ratio; }, [](T &o, double v) { o.Ratio = v; }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Caption"), [](const T &o) { return o.Caption; },
                                 [](T &o, const QString &v) { o.Caption = v; }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Options"), options, [](const T &o) { return o.Options; },
                                 [](T &o, std::int64_t v) { o.Options = v; }));
  // The getter hands out the embedded Style itself and there is no setter, so the object is
  // changed in place; the cast lets callers write through a getter that takes a const owner.
  cls.AddProperty(kvprop::Object<T>(QStringLiteral("Style"), TTestStyle::StaticClass()->TypeInfo(),
                                    [](const T &o) { return const_cast<TTestStyle *>(&o.Style); }));
  cls.AddProperty(kvprop::Ref<T, TKivoControl>(QStringLiteral("Link"), TKivoControl::StaticClass()->RefTypeInfo(),
                                               [](const T &o) { return o.Link.Get(); }, [](T &o, TKivoControl *c) { o.Link.Set(c); }));
  cls.AddProperty(kvprop::Var<T>(QStringLiteral("Value"), TypeInfoVariant(), [](const T &o) { return o.Value; },
                                 [](T &o, const QVariant &v) { o.Value = v; }));
  cls.AddProperty(kvprop::Var<T>(QStringLiteral("Blob"), TypeInfoBytes(), [](const T &o) { return QVariant(o.Blob); },
                                 [](T &o, const QVariant &v) { o.Blob = v.toByteArray(); }));
}

namespace {
// Visits the root before its descendants and includes the root itself, so a caller that wants only
// descendants must filter it out.
void ForEachComponent(TKivoComponent *root, const std::function<void(TKivoComponent *)> &f) {
  f(root);
  for (const auto &c : root->Children())
    ForEachComponent(c.get(), f);
}
} // namespace

void FillNonDefault(TKivoPersistent *obj, TKivoComponent *component, TKivoProjectManager *project, int seed) {
  // The prototype supplies the values to stay away from; where there is none, zero takes its place
  // in the enumeration, set and float cases.
  const TKivoPersistent *proto = obj->ClassType()->Prototype();
  for (const TKivoPropInfo *p : obj->ClassType()->Properties()) {
    if (p->ReadOnly())
      continue;
    switch (p->Kind()) {
    case TTypeKind::tkInteger: {
      // A value that happens to match the prototype moves up by one: with a Weight of 400, seed
      // 393 gives 400 and then 401. The clamp comes last, to keep the result within the range of
      // the type.
      std::int64_t v = (p->PropType == TypeInfoColor() ? 0x00123456 : 7) + seed;
      if (proto && p->GetOrd(proto) == v)
        ++v;
      p->SetOrd(obj, std::clamp(v, p->PropType->MinValue, p->PropType->MaxValue));
      break;
    }
    case TTypeKind::tkEnumeration: {
      const auto n = p->PropType->EnumNames.size();
      // The step lies between 1 and n - 1, so the modulo cannot lead back to an in-range prototype
      // value. With three names and a prototype of 0, seeds 0, 1 and 2 give 1, 2 and 1. A single
      // name leaves nothing else to choose and would make the inner divisor zero.
      if (n > 1)
        p->SetOrd(obj, ((proto ? p->GetOrd(proto) : 0) + 1 + seed % (n - 1)) % n);
      break;
    }
    case TTypeKind::tkSet: {
      const auto n = p->PropType->EnumNames.size();
      // Flipping one bit is enough to differ from the prototype: with four names and an empty set,
      // seed 5 flips bit 1 and gives 2.
      if (n > 0)
        p->SetOrd(obj, (proto ? p->GetOrd(proto) : 0) ^ (std::int64_t(1) << (seed % n)));
      break;
    }
    // Both steps are exact in binary, so they add no decimal rounding: 1.5 with seed 1 becomes
    // 2.0.
    case TTypeKind::tkFloat: p->SetFloat(obj, (proto ? p->GetFloat(proto) : 0) + 0.375 + seed * 0.125); break;
    case TTypeKind::tkString:
      // The text mixes non-ASCII letters, a line break and quotes, which a stream must encode or
      // escape correctly to return it unchanged. The property name keeps two strings of one object
      // apart.
      if (p->Name != QLatin1String("Overrides"))
        p->SetStr(obj, QStringLiteral("%1 \u00e9\u4e2d\n\"line\" %2").arg(p->Name).arg(seed));
      break;
    case TTypeKind::tkClass:
      if (TKivoPersistent *sub = p->GetObj(obj))
        FillNonDefault(sub, component, project, seed);
      break;
    case TTypeKind::tkComponent: {
      const TKivoClassInfo *wanted = p->PropType->ClassType;
      TKivoComponent *found = nullptr;
      if (project)
        ForEachComponent(project, [&](TKivoComponent *c) {
          // The first match in tree order wins, although the walk runs on to the end. The
          // component never refers to itself or to the project, and a missing wanted class accepts
          // any component. With no candidate the reference stays as it was.
          if (!found && c != component && c != project && (!wanted || c->InheritsFrom(wanted)) &&
              !(p->Name == QLatin1String("Mirror")))
            found = c;
        });
      if (found)
        p->SetObj(obj, found);
      break;
    }
    // The parity of the seed picks the type held: seed 3 stores the string "v3", seed 2 the 64-bit
    // integer 44.
    case TTypeKind::tkVariant: p->SetVar(obj, seed % 2 ? QVariant(QStringLiteral("v%1").arg(seed)) : QVariant::fromValue<qint64>(42 + seed)); break;
    // The length is given because the literal contains a zero byte, at which a plain C string
    // would end after four bytes.
    case TTypeKind::tkBytes: p->SetVar(obj, QByteArray("\x89PNG\0\1\2", 7) + QByteArray::number(seed)); break;
    }
  }
}

QStringList DifferingProperties(const TKivoPersistent *a, const TKivoPersistent *b) {
  QStringList out;
  // The property descriptions come from the class of a and are applied to b as well, so objects of
  // different classes must not reach the loop.
  if (a->ClassType() != b->ClassType())
    return {QStringLiteral("class %1 vs %2").arg(a->ClassName(), b->ClassName())};
  for (const TKivoPropInfo *p : a->ClassType()->Properties()) {
    // Two trees hold separate objects, so references are compared by path, not by pointer; a null
    // reference counts as an empty path.
    if (p->Kind() == TTypeKind::tkComponent) {
      auto *x = static_cast<TKivoComponent *>(p->GetObj(a));
      auto *y = static_cast<TKivoComponent *>(p->GetObj(b));
      if ((x ? x->ReferencePath() : QString()) != (y ? y->ReferencePath() : QString()))
        out << p->Name;
    } else if (!PropValueEquals(a, b, p)) {
      out << p->Name;
    }
  }
  return out;
}

QStringList DifferingTrees(const TKivoComponent *a, const TKivoComponent *b) {
  QStringList out;
  if (a->Name() != b->Name())
    out << QStringLiteral("name %1 vs %2").arg(a->Name(), b->Name());
  for (const QString &p : DifferingProperties(a, b))
    out << a->Name() + QLatin1Char('.') + p;
  // Children are paired by position, so with unequal counts one missing child would make its later
  // siblings look different too; only the counts are reported.
  if (a->ChildCount() != b->ChildCount()) {
    out << QStringLiteral("%1 has %2 vs %3 children").arg(a->Name()).arg(a->ChildCount()).arg(b->ChildCount());
    return out;
  }
  for (int i = 0; i < a->ChildCount(); ++i)
    out << DifferingTrees(a->Child(i), b->Child(i));
  return out;
}

std::unique_ptr<TKivoProjectManager> MakeLargeGadgetProject(int n) {
  auto pm = std::make_unique<TKivoProjectManager>();
  TKivoReport *r = pm->NewReport();
  TKivoPage *page = r->NewPage();
  TKivoComponent *container = nullptr;
  for (int i = 0; i < n; ++i) {
    auto g = CreateKivo<TTestGadget>();
    g->SetNameQuiet(QStringLiteral("G%1").arg(i));
    g->SetOwner(page);
    // Eighty gadgets fill a row: number 165 falls in column 5 of row 2, at 0.5 and 0.2.
    g->SetBounds((i % 80) * 0.1, (i / 80) * 0.1, 0.1, 0.1);
    g->Caption = QStringLiteral("Item %1").arg(i);
    // Index 0 starts a container, so one exists before the first gadget that needs it. The
    // insertion takes over the gadget, hence the returned pointer is kept. With n of 250, G200 is
    // the last container and holds 49 others.
    if (i % 100 == 0) {
      container = page->InsertChild(std::move(g));
    } else {
      g->Link.Set(container);
      container->InsertChild(std::move(g));
    }
  }
  return pm;
}

QByteArray MakeBombProject(std::int64_t codedBytes) {
  // Full flushes end every megabyte on a byte boundary with nothing carried over, so one
  // flushed megabyte of zeros repeats into a valid stream of any length.
  z_stream zs{};
  if (deflateInit2(&zs, 9, Z_DEFLATED, 13, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return {};
  const QByteArray zeros(1 << 20, '\0');
  auto flushed = [&] {
    QByteArray out(1 << 16, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
    zs.avail_in = static_cast<uInt>(zeros.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FULL_FLUSH);
    out.truncate(out.size() - zs.avail_out);
    return out;
  };
  // The order matters: only the first call emits the header, so the second result is the piece
  // that can be repeated.
  QByteArray coded = flushed(); // with the two header bytes
  const QByteArray chunk = flushed();
  deflateEnd(&zs);
  // Whole chunks are appended, so the result may exceed the requested size by less than one chunk,
  // and is never shorter than the first piece.
  while (coded.size() < codedBytes)
    coded += chunk;
  return QByteArray(KivoProjectMagic, 4) + QByteArray("\x01\x00\x02", 3) + coded;
}

// Bytes are matched, not fields, so `from` should be a distinctive value: 0.0 would match the
// first eight zero bytes anywhere. The length does not change, so the data after the replaced
// value keeps its position.
QByteArray ReplaceDouble(const QByteArray &bytes, double from, double to) {
  const auto encoded = [](double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    QByteArray b(8, Qt::Uninitialized);
    // Shifting puts the lowest byte first whatever the byte order of the machine: 1.0 becomes six
    // zero bytes, then F0 and 3F.
    for (int i = 0; i < 8; ++i)
      b[i] = static_cast<char>(u >> (8 * i));
    return b;
  };
  const QByteArray needle = encoded(from);
  const qsizetype at = bytes.indexOf(needle);
  if (at < 0)
    return {};
  QByteArray out = bytes;
  out.replace(at, 8, encoded(to));
  return out;
}
