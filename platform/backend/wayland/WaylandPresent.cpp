/*
 * Copies the program's pixel image, scaled to the window's buffer scale, into shared-memory
 * buffers and hands them to the compositor. Present, SetScale, SetOutline and SetReady add to
 * FOwed, the logical rectangles not yet drawn; Update then draws them into a free buffer (FNext)
 * and shows it. Show commits only when the surface is ready and no frame callback is pending; the
 * callback, or a buffer's release when every buffer was busy, runs the remaining step again. Each
 * rectangle drawn into one buffer is recorded as stale in the others, so a buffer is brought up to
 * date when it is next picked.
 */
#include "platform/backend/wayland/WaylandPresent.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/wayland/WaylandConnection.h"
#include "viewporter-client-protocol.h"

namespace nuv {
namespace {

// Past this many rectangles a list is kept as the one that holds them all:
// drawing a little more costs less than walking many.
constexpr size_t kMostRects = 32;

// Adds r to a list, joined with those it overlaps.
void AddRect(std::vector<TRect>& list, TRect r)
{
    if (r.IsEmpty())
        return;
    // After each join the loop starts again, since the larger rectangle may now overlap one
    // already passed: with 0,0 to 10,10 and 20,0 to 30,10 listed, adding 8,0 to 22,10 takes in the
    // first, then the second, leaving one from 0,0 to 30,10.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (!it->Intersect(r).IsEmpty()) {
                r = r.Union(*it);
                list.erase(it);
                joined = true;
                break;
            }
    }
    list.push_back(r);
    if (list.size() > kMostRects) {
        TRect all;
        for (const TRect& each : list)
            all = all.Union(each);
        list.assign(1, all);
    }
}

}  // namespace

const wl_buffer_listener TWlPresenter::kBufferListener = {
    [](void* data, wl_buffer*) {
        auto* buffer = static_cast<TBuffer*>(data);
        buffer->Owner->Released(buffer);
    },
};

const wl_callback_listener TWlPresenter::kFrameListener = {
    [](void* data, wl_callback* callback, uint32_t) {
        auto* self = static_cast<TWlPresenter*>(data);
        wl_callback_destroy(callback);
        self->FFrame = nullptr;
        self->FFrameShown = true;
        self->Show();
    },
};

TWlPresenter::TWlPresenter(TWlConnection& wl, wl_surface* surface, wp_viewport* viewport)
    : FWl(wl), FSurface(surface), FViewport(viewport)
{
}

TWlPresenter::~TWlPresenter()
{
    if (FFrame)
        wl_callback_destroy(FFrame);
    for (auto& buffer : FBuffers)
        Destroy(buffer.get());
    for (auto& buffer : FRetired)
        Destroy(buffer.get());
}

void TWlPresenter::Destroy(TBuffer* buffer)
{
    if (!buffer)
        return;
    if (buffer->Buffer)
        wl_buffer_destroy(buffer->Buffer);
    if (buffer->Pixels)
        munmap(buffer->Pixels, buffer->Bytes);
    buffer->Buffer = nullptr;
    buffer->Pixels = nullptr;
}

std::unique_ptr<TWlPresenter::TBuffer> TWlPresenter::NewBuffer(int width, int height)
{
    auto buffer = std::make_unique<TBuffer>();
    buffer->Owner = this;
    // Rows are packed: a 640-pixel row takes 640 * sizeof(TPixel) bytes, with no padding.
    const size_t stride = static_cast<size_t>(width) * sizeof(TPixel);
    buffer->Bytes = stride * static_cast<size_t>(height);
    const int fd = memfd_create("nuvbrikko-buffer", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void* at = ftruncate(fd, static_cast<off_t>(buffer->Bytes)) == 0
                   ? mmap(nullptr, buffer->Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                   : MAP_FAILED;
    if (at == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    buffer->Pixels = static_cast<TPixel*>(at);
    wl_shm_pool* pool = wl_shm_create_pool(FWl.Shm(), fd, static_cast<int32_t>(buffer->Bytes));
    buffer->Buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride),
                                               WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps what it needs of the pool and of the memory.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer->Buffer, &kBufferListener, buffer.get());
    return buffer;
}

bool TWlPresenter::Allocate(int width, int height)
{
    // The old buffers' contents are gone, so a buffer already picked and its pending damage no
    // longer stand.
    FNext = nullptr;
    FNextDamage.clear();
    for (auto& buffer : FBuffers) {
        if (!buffer)
            continue;
        // A buffer the compositor still holds cannot be unmapped yet: it waits in FRetired for its
        // release.
        if (buffer->Busy) {
            buffer->Retired = true;
            FRetired.push_back(std::move(buffer));
        } else {
            Destroy(buffer.get());
        }
        buffer.reset();
    }
    // The size stays zero while the new buffers are made, so after a failure the next Draw sees a
    // mismatch and tries again.
    FWidth = FHeight = 0;
    for (auto& buffer : FBuffers)
        if (!(buffer = NewBuffer(width, height)))
            return false;
    FWidth = width;
    FHeight = height;
    FAlpha.Set(FScale.ToNative(FOutline), FWidth, FHeight);
    OweAll();
    return true;
}

void TWlPresenter::Released(TBuffer* buffer)
{
    buffer->Busy = false;
    // A retired buffer is freed on release instead of being drawn into again.
    if (buffer->Retired) {
        auto it = std::find_if(FRetired.begin(), FRetired.end(), [buffer](const auto& b) { return b.get() == buffer; });
        if (it != FRetired.end()) {
            Destroy(it->get());
            FRetired.erase(it);
        }
        return;
    }
    // A present may have waited for a free buffer.
    Update();
}

void TWlPresenter::OweAll()
{
    FOwed.clear();
    if (FSource)
        AddRect(FOwed, FSource->BoundsRect());
}

void TWlPresenter::Present(const TPixelBuffer& source, const std::vector<TRect>& dirty)
{
    // A different image than before makes every pixel owed; dirty rectangles are clipped to its
    // bounds.
    if (FSource != &source) {
        FSource = &source;
        OweAll();
    }
    for (const TRect& d : dirty)
        AddRect(FOwed, d.Intersect(source.BoundsRect()));
    Update();
}

void TWlPresenter::SetScale(int factor)
{
    if (factor == FScale.Factor())
        return;
    // Nearest keeps the digits, boxes and one-pixel lines exact, as on X11.
    FScale = TDisplayScale(factor, sfNearest);
    // Every native pixel changes with the factor; the next Draw sees the new size and reallocates.
    OweAll();
    Update();
}

void TWlPresenter::SetOutline(const std::vector<TRect>& outline)
{
    FOutline = outline;
    FAlpha.Set(FScale.ToNative(FOutline), FWidth, FHeight);
    OweAll();
    Update();
}

void TWlPresenter::SetReady(bool ready)
{
    if (ready == FReady)
        return;
    FReady = ready;
    FFrameShown = false;
    if (!ready) {
        // An unmapped surface gets no frame; its buffers come back.
        if (FFrame)
            wl_callback_destroy(FFrame);
        FFrame = nullptr;
        return;
    }
    OweAll();
    Update();
}

void TWlPresenter::Commit()
{
    // A buffer already drawn goes out with this commit; otherwise the surface's other pending
    // state is committed alone.
    if (FReady && !FFrame && FNext)
        Show();
    else
        wl_surface_commit(FSurface);
}

void TWlPresenter::Update()
{
    Draw();
    Show();
}

void TWlPresenter::Draw()
{
    if (FOwed.empty() || !FSource || FSource->Pixels.empty() || FWl.Lost())
        return;
    const int factor = FScale.Factor();
    // Sizes are in buffer pixels: a 320 by 200 image at factor 2 needs 640 by 400.
    const int width = FSource->Width * factor;
    const int height = FSource->Height * factor;
    if ((width != FWidth || height != FHeight) && !Allocate(width, height))
        return;
    std::vector<TRect> draw = FOwed;
    // FNext is kept when already picked (a frame was pending) and drawn into further; its stale
    // rectangles were merged when it was picked.
    if (!FNext) {
        for (auto& b : FBuffers)
            if (!b->Busy) {
                FNext = b.get();
                break;
            }
        if (!FNext)
            return;  // drawn when one is released
        // What it missed while the other one was shown.
        for (const TRect& r : FNext->Stale)
            AddRect(draw, r);
        FNext->Stale.clear();
    }
    for (const TRect& r : draw) {
        const TRect n = FScale.Present(*FSource, r, FNext->Pixels, width, width, height);
        FAlpha.Apply(FNext->Pixels, width, n);
    }
    // Only the newly owed rectangles are damaged: stale ones just bring this buffer up to what is
    // already on screen.
    for (const TRect& r : FOwed) {
        AddRect(FNextDamage, r);
        for (auto& b : FBuffers)
            if (b.get() != FNext)
                AddRect(b->Stale, r);
    }
    FOwed.clear();
}

void TWlPresenter::Show()
{
    if (!FReady || FFrame || !FNext || FWl.Lost())
        return;
    const int factor = FScale.Factor();
    // The buffer's scale and the logical size come with the buffer itself.
    if (FViewport) {
        // With a viewport the logical size is set directly: 640 by 400 at factor 2 gives 320 by
        // 200, sent only when it changes.
        const TPoint size{FWidth / factor, FHeight / factor};
        if (size != FCommittedSize)
            wp_viewport_set_destination(FViewport, size.X, size.Y);
        FCommittedSize = size;
    } else if (factor != FCommittedScale) {
        wl_surface_set_buffer_scale(FSurface, factor);
    }
    FCommittedScale = factor;
    wl_surface_attach(FSurface, FNext->Buffer, 0, 0);
    // damage_buffer takes buffer pixels, so logical rectangles are scaled; older compositors take
    // surface coordinates as they are.
    const bool inBufferPixels = FWl.CompositorVersion() >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    for (const TRect& r : FNextDamage) {
        if (inBufferPixels) {
            const TRect n = FScale.ToNative(r);
            wl_surface_damage_buffer(FSurface, n.Left, n.Top, n.Width(), n.Height());
        } else {
            wl_surface_damage(FSurface, r.Left, r.Top, r.Width(), r.Height());
        }
    }
    FNextDamage.clear();
    // The callback is asked for before the commit so that it belongs to this frame; until it
    // fires, Show does nothing.
    FFrame = wl_surface_frame(FSurface);
    wl_callback_add_listener(FFrame, &kFrameListener, this);
    wl_surface_commit(FSurface);
    // The buffer stays busy until the compositor releases it, and clearing FNext makes the next
    // Draw pick another free buffer.
    FNext->Busy = true;
    FNext = nullptr;
}

}  // namespace nuv
