| Frame pacing and the palette fade record: the fewest vertical blanks a frame lasts, the blanks since
| the last one, and the fade's state (0 idle, $FF upload request, 1 fading), steps left, blanks per
| step and countdown.
	at	0x47d4e
g_frame_period:
	.byte	0
g_vblank_count:
	.byte	0
g_palette_fade:
	.byte	0, 0, 0, 0
