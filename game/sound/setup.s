| The sound set-up: the waves of the tone and noise effects laid out at the heap's start, and the
| sampled effects' audio handler put into vector $70. The switch to supervisor state goes through exec's
| SuperState and back through UserState with the value SuperState answered.

| Sound set-up: the tone wave, the noise wave read from BLANC.SND, the audio interrupts off and the
| sampled effects' audio handler in vector $70. D0, D1, A0 and A1 change.
	at	0x40906
R_040906:
	move.l	g_sound_area.l,d0
	move.l	d0,g_tone_wave.l
	addq.l	#2,d0
	move.l	d0,g_noise_wave.l
	movea.l	g_tone_wave.l,a0
	move.b	#0x50,(a0)+			| one square cycle: +80, -80
	move.b	#0xb0,(a0)
	lea	blanc_snd_name.l,a0
	move.w	#2,d0				| a plain open of an existing file
	jsr	R_0474ae.l			| open
	movea.l	g_noise_wave.l,a1
	move.l	#2000,d1
	jsr	R_0475c2.l			| read the noise wave
	jsr	R_047538.l			| close
	move.w	#0x0780,0xdff09a.l		| INTENA: AUD0-AUD3 off
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-150(a6)			| SuperState
	movea.l	(a7)+,a6
	move.l	d0,g_super_scratch.l
	move.l	0x70,g_old_level4_vector.l
	move.l	#0x49092,0x70			| the sampled effects' audio handler
	move.l	g_super_scratch.l,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-156(a6)			| UserState
	movea.l	(a7)+,a6
	rts
