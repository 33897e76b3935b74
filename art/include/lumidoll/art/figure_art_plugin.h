/* The figure art plugin: the art generator's own drawing code as a shared library, which
 * the desktop game loads (dlopen) when it needs a layer denser than the atlas has, for a
 * large picture of the look. Plain C, so that the two sides share no C++ runtime types.
 *
 * A layer is drawn as the generator draws it, at the density asked for, cut to what it
 * covers plus one transparent pixel, exactly like an atlas sprite: its pivot is in pixels
 * from the picture's top-left corner (y down), at the figure origin for a figure layer
 * and at the centre for a sticker, balloon or pattern tile. */
#ifndef LUMIDOLL_ART_FIGURE_ART_PLUGIN_H
#define LUMIDOLL_ART_FIGURE_ART_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* Changes whenever the functions or the struct below change. */
#define LUMI_FIGURE_ART_ABI 1
/* The file's name; the game looks for it only in fixed places beside its binary. */
#define LUMI_FIGURE_ART_FILE "liblumi_figureart.so"

/* Results of lumi_figure_art_draw. */
#define LUMI_FIGURE_ART_DRAWN 0
#define LUMI_FIGURE_ART_UNKNOWN 1     /* no layer of that name */
#define LUMI_FIGURE_ART_BAD_DENSITY 2 /* ppu not in 1..LUMI_FIGURE_ART_MAX_PPU */
#define LUMI_FIGURE_ART_FAILED 3      /* out of memory, or the drawing failed */

#define LUMI_FIGURE_ART_MAX_PPU 400

typedef struct lumi_figure_art_layer {
  int width, height;      /* pixels */
  float pivot_x, pivot_y; /* pixels from the top-left corner, y down */
  float ppu;              /* pixels per world unit it was drawn at */
  /* width * height * 4 bytes: R, G, B, A with straight (not premultiplied) alpha, rows top
   * to bottom, no padding. Owned by the plugin: give it back with lumi_figure_art_free. */
  unsigned char* rgba;
} lumi_figure_art_layer;

/* LUMI_FIGURE_ART_ABI of the plugin. */
int lumi_figure_art_abi(void);
/* Draws the sprite `name` (an atlas name such as "Hair_F_03") at `ppu` pixels per world
 * unit into *out. Safe to call from several threads at once. On any result but
 * LUMI_FIGURE_ART_DRAWN, *out is left empty (rgba null). */
int lumi_figure_art_draw(const char* name, float ppu, lumi_figure_art_layer* out);
/* Frees out->rgba and empties *out. */
void lumi_figure_art_free(lumi_figure_art_layer* layer);

#ifdef __cplusplus
}
#endif

#endif
