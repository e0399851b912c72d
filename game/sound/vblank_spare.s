| A byte the vertical-blank handler's install clears with the frame pacing; nothing reads it.
	at	0x47d4d
g_vblank_spare:
	.byte	0
