| The sound request: what the effect and sample statements hand to the voice allocator. Its sample
| fields lie further on, past the music envelope (sample_request.s).
	at	0x47d5e
g_request_priority:
	.byte	0
g_request_mode:
	.byte	0
g_request_ticks:
	.word	0
g_request_pitch:
	.word	0
g_request_pitch_step:
	.word	0
g_request_volume:
	.byte	0, 0
g_request_volume_step:
	.word	0
g_request_owner:
	.word	0
