// A second process that offers components on the clipboard and hands them over slowly, as
// a busy or hostile X client may: the sample's title band copied COPIES times, sent in the
// incremental form (one part of CHUNK bytes at a time, as X clients send large blocks), the
// process waiting STALL_MS before each part. It speaks to the X server itself, so that the
// parts are as small and as late as it says.
//   kivo_slow_clipboard_owner SAMPLE COPIES CHUNK STALL_MS
// Prints "ready N bytes" once the clipboard is its own, "sent" when a whole block went out,
// and ends when another client takes the clipboard, or after two minutes.
#include "kvcore/kvfiler.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t *c, const char *name) {
  xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

QByteArray Block(const char *sample, int copies) {
  QFile file(QString::fromLocal8Bit(sample));
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  const QByteArray bytes = file.readAll();
  TKivoProjectManager pm;
  TReadOnlyMemoryStream stream(bytes.constData(), bytes.size());
  pm.LoadFromStream(stream);
  TKivoComponent *band = pm.FindKivoComponent(QStringLiteral("ListPage.TitleBand"));
  if (!band)
    return QByteArray();
  TMemoryStream clip;
  TStreamHelper helper(clip);
  TKivoWriter writer(helper);
  helper.WriteIndex(copies);
  for (int i = 0; i < copies; ++i)
    writer.WriteComponent(band, true);
  return clip.ToByteArray();
}

// One transfer under way: where the requestor wants the parts, and how far it got.
struct TTransfer {
  xcb_window_t Requestor = XCB_NONE;
  xcb_atom_t Property = XCB_NONE, Target = XCB_NONE;
  qsizetype Sent = 0;
  bool Active = false;
};

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: kivo_slow_clipboard_owner SAMPLE COPIES CHUNK STALL_MS\n");
    return 2;
  }
  QByteArray block;
  try {
    block = Block(argv[1], std::atoi(argv[2]));
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 2;
  }
  if (block.isEmpty()) {
    std::fprintf(stderr, "cannot make the block from %s\n", argv[1]);
    return 2;
  }
  const qsizetype chunk = std::max(1, std::atoi(argv[3]));
  const auto stall = std::chrono::milliseconds(std::atoi(argv[4]));

  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    screen->root_visual, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t clipboard = Atom(c, "CLIPBOARD"), targets = Atom(c, "TARGETS"), incr = Atom(c, "INCR"),
                   kivo = Atom(c, "KIVO Component"), timestamp = Atom(c, "TIMESTAMP");
  // The owner's time: a property change on its own window tells the server's clock.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
  xcb_flush(c);
  xcb_timestamp_t owned = XCB_CURRENT_TIME;
  while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
    const bool got = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
    if (got)
      owned = reinterpret_cast<xcb_property_notify_event_t *>(e)->time;
    std::free(e);
    if (got)
      break;
  }
  xcb_set_selection_owner(c, window, clipboard, owned);
  xcb_flush(c);
  std::printf("ready %lld bytes\n", static_cast<long long>(block.size()));
  std::fflush(stdout);

  TTransfer transfer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    xcb_generic_event_t *e = xcb_poll_for_event(c);
    if (!e) {
      if (xcb_connection_has_error(c))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    const uint8_t type = e->response_type & 0x7f;
    if (type == XCB_SELECTION_CLEAR) {
      std::free(e);
      break;
    }
    if (type == XCB_SELECTION_REQUEST) {
      auto *r = reinterpret_cast<xcb_selection_request_event_t *>(e);
      xcb_selection_notify_event_t notify{};
      notify.response_type = XCB_SELECTION_NOTIFY;
      notify.time = r->time;
      notify.requestor = r->requestor;
      notify.selection = r->selection;
      notify.target = r->target;
      notify.property = r->property == XCB_NONE ? r->target : r->property;
      if (r->target == targets) {
        const xcb_atom_t offered[] = {targets, timestamp, kivo};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, notify.property, XCB_ATOM_ATOM, 32, 3, offered);
      } else if (r->target == timestamp) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, notify.property, XCB_ATOM_INTEGER, 32, 1, &owned);
      } else if (r->target == kivo && !transfer.Active) {
        // The incremental form: the size first; each part once the requestor has taken
        // the one before (it deletes the property).
        const uint32_t size = static_cast<uint32_t>(block.size());
        const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, r->requestor, XCB_CW_EVENT_MASK, &watch);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, notify.property, incr, 32, 1, &size);
        transfer = {r->requestor, notify.property, kivo, 0, true};
      } else {
        notify.property = XCB_NONE;
      }
      xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
      xcb_flush(c);
    } else if (type == XCB_PROPERTY_NOTIFY && transfer.Active) {
      auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
      if (p->window == transfer.Requestor && p->atom == transfer.Property && p->state == XCB_PROPERTY_DELETE) {
        std::this_thread::sleep_for(stall);
        const qsizetype n = std::min(chunk, block.size() - transfer.Sent);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.Requestor, transfer.Property, transfer.Target, 8,
                            static_cast<uint32_t>(n), block.constData() + transfer.Sent);
        transfer.Sent += n;
        if (n == 0) { // the empty part ends the transfer
          transfer.Active = false;
          std::printf("sent\n");
          std::fflush(stdout);
        }
        xcb_flush(c);
      }
    }
    std::free(e);
  }
  xcb_disconnect(c);
  return 0;
}
