| The projection of one sprite node, as R_043082 leaves it for the renderer: the frame table entry of the
| frame to draw, the screen position of its top-left pixel, its depth and its mirror flags.
	at	0x47d1a
g_projection:
	.long	0
	.word	0, 0, 0
	.byte	0
