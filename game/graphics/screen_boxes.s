| The renderer's rectangles: the region it redraws, clears, copies or flushes (with its width4 word),
| the box it collects and the sprite drawer leaves a frame's clipped box in, and the clip window.
	at	0x47cd0
g_region:
	.word	0, 0, 0, 0, 0
	at	0x47cde
g_bbox:
	.word	0, 0, 0, 0
	at	0x47cec
g_clip_window:
	.word	0, 0, 0, 0
