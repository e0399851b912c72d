| Frame pacing: the fewest vertical blanks a frame lasts, and the vertical blanks counted since the last
| frame.
	at	0x47d4e
g_frame_period:
	.byte	0
g_vblank_count:
	.byte	0
