// SDL sizes the canvas at its CSS size times this ratio. The page may draw at less than the
// screen's own ratio to hold its frame rate (Module.ledgeline.drawRatio, set by the game's loop).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var screen = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var drawn = Module.ledgeline && Module.ledgeline.drawRatio ? Module.ledgeline.drawRatio() : 0;
    return drawn > 0 ? Math.min(screen, drawn) : screen;
  },
});
